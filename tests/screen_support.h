// Support for the picture, menu and replay tests: BMP and WAV files written
// by the tests themselves into a temporary working directory, the picture
// catalogue as the tests expect it, and a scripted pointer that drives the
// screens frame by frame on the headless device.
#pragma once

#include "picture_list.h"

#include "platform/platform.h"
#include "shell/shell.h"
#include "sound/sound.h"

#include <standin/headless_device.h>
#include <standin/pixel_convert.h>
#include <standin/surface_access.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace screens {

// ---- A temporary working directory, removed again at the end ----

class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/kastellon-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = made;
        previous_ = std::filesystem::current_path();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void enter() const { std::filesystem::current_path(path_); }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// ---- Colours ----

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

// RGB565 by truncating each channel, the conversion every picture goes through.
inline uint16_t Rgb565(Rgb c) {
    return standin::NarrowToRgb565(c.r, c.g, c.b);
}

constexpr Rgb pureGreen = {0, 255, 0};
constexpr uint16_t green565 = 0x07E0;

// ---- A tiny BMP writer: every layout the loader has to read ----

enum class BmpLayout { Plain, Rle, TopDown, Bitfields };

// A picture as palette indices (for 1, 4 and 8 bits) over a palette; the
// true-colour layouts write the palette colours themselves.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices; // row 0 is the top row
    std::vector<Rgb> palette;
    Rgb at(int x, int y) const { return palette[indices[static_cast<size_t>(y) * width + x]]; }
};

namespace detail {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One row of 8-bit RLE: runs of equal pixels as (count, index); three or
// more differing pixels as an absolute block (0, count, indices, pad).
inline void EncodeRle8Row(const uint8_t* row, int width, std::vector<uint8_t>& out) {
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x])
            run++;
        if (run >= 2) {
            out.push_back(static_cast<uint8_t>(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        int literal = 1;
        while (x + literal < width && literal < 255 &&
               (x + literal + 1 >= width || row[x + literal] != row[x + literal + 1]))
            literal++;
        if (literal < 3) {
            out.push_back(1);
            out.push_back(row[x]);
            x += 1;
            continue;
        }
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(literal));
        for (int i = 0; i < literal; i++)
            out.push_back(row[x + i]);
        if (literal % 2)
            out.push_back(0);
        x += literal;
    }
    out.push_back(0); // end of line
    out.push_back(0);
}

// One row of 4-bit RLE: runs of one index as (count, index|index); three or
// more differing pixels as an absolute block of packed nibbles.
inline void EncodeRle4Row(const uint8_t* row, int width, std::vector<uint8_t>& out) {
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x])
            run++;
        if (run >= 2 || width - x < 3) {
            out.push_back(static_cast<uint8_t>(run));
            out.push_back(static_cast<uint8_t>((row[x] << 4) | row[x]));
            x += run;
            continue;
        }
        int literal = 1;
        while (x + literal < width && literal < 255 &&
               (x + literal + 1 >= width || row[x + literal] != row[x + literal + 1]))
            literal++;
        if (literal < 3)
            literal = 3;
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(literal));
        int bytes = (literal + 1) / 2;
        for (int i = 0; i < bytes; i++) {
            uint8_t high = row[x + 2 * i];
            uint8_t low = 2 * i + 1 < literal ? row[x + 2 * i + 1] : 0;
            out.push_back(static_cast<uint8_t>((high << 4) | low));
        }
        if (bytes % 2)
            out.push_back(0);
        x += literal;
    }
    out.push_back(0);
    out.push_back(0);
}

} // namespace detail

// The bytes of a BMP file (BITMAPINFOHEADER) of `picture` at `bits` per pixel.
inline std::vector<uint8_t> EncodeBmp(const IndexedPicture& picture, int bits, BmpLayout layout) {
    using namespace detail;
    const int w = picture.width, h = picture.height;
    const bool paletted = bits <= 8;
    const bool topDown = layout == BmpLayout::TopDown;
    uint32_t compression = 0;
    if (layout == BmpLayout::Rle)
        compression = bits == 8 ? 1 : 2;
    if (layout == BmpLayout::Bitfields)
        compression = 3;

    std::vector<uint8_t> pixels;
    for (int i = 0; i < h; i++) {
        int y = topDown ? i : h - 1 - i; // bottom-up files start with the bottom row
        const uint8_t* row = &picture.indices[static_cast<size_t>(y) * w];
        if (layout == BmpLayout::Rle) {
            if (bits == 8)
                EncodeRle8Row(row, w, pixels);
            else
                EncodeRle4Row(row, w, pixels);
            continue;
        }
        size_t start = pixels.size();
        if (paletted) {
            int perByte = 8 / bits;
            for (int x = 0; x < w; x += perByte) {
                uint8_t byte = 0;
                for (int k = 0; k < perByte; k++) {
                    uint8_t index = x + k < w ? row[x + k] : 0;
                    byte |= static_cast<uint8_t>(index << (8 - bits * (k + 1)));
                }
                pixels.push_back(byte);
            }
        } else {
            for (int x = 0; x < w; x++) {
                Rgb c = picture.palette[row[x]];
                pixels.push_back(c.b);
                pixels.push_back(c.g);
                pixels.push_back(c.r);
                if (bits == 32)
                    pixels.push_back(0);
            }
        }
        while ((pixels.size() - start) % 4)
            pixels.push_back(0);
    }
    if (layout == BmpLayout::Rle) {
        pixels.push_back(0); // end of bitmap
        pixels.push_back(1);
    }

    const uint32_t paletteEntries = paletted ? static_cast<uint32_t>(picture.palette.size()) : 0;
    const uint32_t masksSize = layout == BmpLayout::Bitfields ? 12 : 0;
    const uint32_t offset = 14 + 40 + masksSize + paletteEntries * 4;

    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    Put32(file, offset + static_cast<uint32_t>(pixels.size()));
    Put32(file, 0);
    Put32(file, offset);
    Put32(file, 40);
    Put32(file, static_cast<uint32_t>(w));
    Put32(file, static_cast<uint32_t>(topDown ? -h : h));
    Put16(file, 1);
    Put16(file, static_cast<uint32_t>(bits));
    Put32(file, compression);
    Put32(file, static_cast<uint32_t>(pixels.size()));
    Put32(file, 2835);
    Put32(file, 2835);
    Put32(file, paletteEntries);
    Put32(file, 0);
    if (layout == BmpLayout::Bitfields) {
        Put32(file, 0x00FF0000);
        Put32(file, 0x0000FF00);
        Put32(file, 0x000000FF);
    }
    for (uint32_t i = 0; i < paletteEntries; i++) {
        Rgb c = picture.palette[i];
        file.push_back(c.b);
        file.push_back(c.g);
        file.push_back(c.r);
        file.push_back(0);
    }
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A 16-bit mono PCM WAV file of a quiet tone.
inline std::vector<uint8_t> EncodeWav(int milliseconds, double frequency) {
    using namespace detail;
    const uint32_t rate = 22050;
    const uint32_t samples = rate * static_cast<uint32_t>(milliseconds) / 1000;
    std::vector<uint8_t> file;
    auto tag = [&](const char* t) { file.insert(file.end(), t, t + 4); };
    tag("RIFF");
    Put32(file, 36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    Put32(file, 16);
    Put16(file, 1);
    Put16(file, 1);
    Put32(file, rate);
    Put32(file, rate * 2);
    Put16(file, 2);
    Put16(file, 16);
    tag("data");
    Put32(file, samples * 2);
    for (uint32_t i = 0; i < samples; i++) {
        double v = std::sin(2.0 * M_PI * frequency * i / rate);
        Put16(file, static_cast<uint16_t>(static_cast<int16_t>(v * 3000)));
    }
    return file;
}

// ---- The picture catalogue as the game must load it ----

struct CataloguePicture {
    const char* file;
    LPDIRECTDRAWSURFACE* surface;
    bool keyed;
    int width, height; // the size it is drawn at
};

inline const std::vector<CataloguePicture>& Catalogue() {
#define KASTELLON_CATALOGUE_ENTRY(file, surface, width, height, keyed)                             \
    {file, &surface, keyed, width, height},
    static const std::vector<CataloguePicture> pictures = {
        KASTELLON_PICTURES(KASTELLON_CATALOGUE_ENTRY)};
#undef KASTELLON_CATALOGUE_ENTRY
    return pictures;
}

inline int CatalogueIndex(const std::string& file) {
    const auto& pictures = Catalogue();
    for (size_t i = 0; i < pictures.size(); i++)
        if (file == pictures[i].file)
            return static_cast<int>(i);
    throw std::runtime_error("not in the catalogue: " + file);
}

// The test pictures: picture i is filled with a colour of its own, except its
// bottom-right quarter, which is pure green. The three screens are 64 x 48,
// every other picture 16 x 16.
inline Rgb PictureColour(int i) {
    return Rgb{static_cast<uint8_t>(8 + (i * 5) % 240), static_cast<uint8_t>((i * 41) % 200),
               static_cast<uint8_t>(16 + (i * 13) % 230)};
}

inline IndexedPicture TestPicture(int i) {
    const std::string file = Catalogue()[static_cast<size_t>(i)].file;
    const bool screen = file == "Bilder/Haupt/Hauptbild.bmp" ||
                        file == "Bilder/Haupt/Anleitung.bmp" || file == "Bilder/Haupt/Credits.bmp";
    IndexedPicture picture;
    picture.width = screen ? 64 : 16;
    picture.height = screen ? 48 : 16;
    picture.palette = {PictureColour(i), pureGreen};
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++)
            picture.indices.push_back(x >= picture.width / 2 && y >= picture.height / 2 ? 1 : 0);
    return picture;
}

// The pictures and the sounds, written below `dir`. Sound i lasts
// 1.5 s, long enough to be still playing a few dozen menu frames later.
inline void WriteGameFiles(const std::filesystem::path& dir) {
    for (size_t i = 0; i < Catalogue().size(); i++)
        WriteFile(dir / Catalogue()[i].file,
                  EncodeBmp(TestPicture(static_cast<int>(i)), 24, BmpLayout::Plain));
    for (int i = 0; i < soundCount; i++)
        WriteFile(dir / ("sound" + std::to_string(i) + ".wav"), EncodeWav(1500, 220.0 + 20 * i));
}

// ---- A scripted pointer ----

// What the player does during one presented frame: where the crosshair is
// to be, whether the left button is down, and which keys are held.
struct Step {
    int x;
    int y;
    bool down;
    std::vector<int> keys = {};
};

// Points on the buttons of the title menu and of the instructions screen.
inline const Step onStart = {500, 230, false};
inline const Step onInstructions = {500, 330, false};
inline const Step onQuit = {500, 430, false};
inline const Step onBack = {100, 700, false};

// The same point with the button held down.
inline Step Down(Step step) {
    step.down = true;
    return step;
}

// A press and a release at one point.
inline std::vector<Step> Click(Step at) {
    return {Down(at), at};
}

// Gives the device the step's keys (releasing those in `held` first) and
// button; `held` becomes the step's keys.
inline void PressStep(standin::HeadlessDevice& device, std::vector<int>* held, const Step& step) {
    for (int key : *held)
        device.keyUp(key);
    *held = step.keys;
    for (int key : *held)
        device.keyDown(key);
    device.setButton(step.down);
}

// Repeats a step `count` times.
inline std::vector<Step> Hold(Step step, int count) {
    return std::vector<Step>(count, step);
}

inline std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Plays a list of steps, one per presented frame: every poll made before
// frame k is presented sees step k-1. The mouse moves whatever is needed to
// bring the crosshair onto the step's point at each read, so a poll whose
// motion is overwritten by a later one loses nothing. Once the steps are
// used up the next mouse read stops the run. Records the blits of every
// frame and calls `observe` after each frame is presented.
class PointerScript {
  public:
    PointerScript(standin::HeadlessDevice& device, std::vector<Step> steps)
        : device_(device), steps_(std::move(steps)) {
        standin::TraceBlits(&trace_);
        apply(steps_.at(0));
        device_.onMouseRead = [this](int) {
            if (exhausted_)
                standin::HeadlessDevice::stop();
            device_.moveMouse(current_.x - crosshairX, current_.y - crosshairY);
        };
        device_.onPresent = [this](int frame) {
            frameBlits.emplace_back(trace_.begin() + static_cast<long>(traceStart_), trace_.end());
            traceStart_ = trace_.size();
            if (observe)
                observe(frame);
            if (static_cast<size_t>(frame) < steps_.size())
                apply(steps_[static_cast<size_t>(frame)]);
            else
                exhausted_ = true;
        };
    }
    ~PointerScript() {
        standin::TraceBlits(nullptr);
        device_.onMouseRead = nullptr;
        device_.onPresent = nullptr;
    }
    PointerScript(const PointerScript&) = delete;
    PointerScript& operator=(const PointerScript&) = delete;

    std::function<void(int frame)> observe;
    // frameBlits[k - 1]: the blits drawn for frame k.
    std::vector<std::vector<standin::BlitRecord>> frameBlits;

  private:
    void apply(const Step& step) {
        PressStep(device_, &held_, step);
        current_ = step;
    }

    standin::HeadlessDevice& device_;
    std::vector<Step> steps_;
    Step current_{0, 0, false};
    std::vector<int> held_;
    bool exhausted_ = false;
    std::vector<standin::BlitRecord> trace_;
    size_t traceStart_ = 0;
};

// The names of the pictures drawn in a frame, in order ("fill" for a colour fill).
inline std::vector<std::string> DrawnPictures(const std::vector<standin::BlitRecord>& blits) {
    std::vector<std::string> names;
    for (const auto& blit : blits) {
        if (blit.flags & DDBLT_COLORFILL) {
            names.push_back("fill");
            continue;
        }
        std::string name = blit.sourceName;
        size_t slash = name.rfind('/');
        names.push_back(slash == std::string::npos ? name : name.substr(slash + 1));
    }
    return names;
}

} // namespace screens
