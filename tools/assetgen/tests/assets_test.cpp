// Checks of the generated pictures and sounds, run in the game's run
// directory: formats and sizes, the colour key, seamless tiles, the menu
// buttons, the sounds' levels and the generator's determinism.
#include "picture_list.h"
#include "sound/sound_list.h"

#include <standin/pixel_convert.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- readers

uint32_t le16(const std::vector<uint8_t>& b, size_t at) {
    // Low byte first: 0x22 0x56 reads as 0x5622, or 22050. Nothing is checked here, so the caller
    // must make sure that at + 1 lies inside the buffer.
    return b[at] | (b[at + 1] << 8);
}
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return le16(b, at) | (le16(b, at + 2) << 16);
}

std::vector<uint8_t> readFile(const fs::path& path) {
    // A file that cannot be opened yields an empty vector, which the picture and sound readers
    // catch with their size checks.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Bitmap {
    int width = 0, height = 0;
    std::vector<Rgb> pixels; // top row first
    // Row-major and without a bounds check, so callers compare the sizes before they index.
    const Rgb& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads a 24-bit uncompressed bottom-up BMP; fails the test on anything else.
Bitmap readBmp(const std::string& path) {
    Bitmap bmp;
    const std::vector<uint8_t> b = readFile(path);
    EXPECT_GE(b.size(), 54u) << path;
    // An EXPECT only records the failure and runs on, so a file shorter than the 54 header bytes
    // has to leave here, before the fixed offsets below are read.
    if (b.size() < 54) {
        return bmp;
    }
    EXPECT_EQ(b[0], 'B') << path;
    EXPECT_EQ(b[1], 'M') << path;
    EXPECT_EQ(le32(b, 2), b.size()) << path << ": file size field";
    EXPECT_EQ(le32(b, 14), 40u) << path << ": BITMAPINFOHEADER";
    const auto width = static_cast<int32_t>(le32(b, 18));
    // Read as signed, because a BMP with its top row first stores a negative height, which the
    // next check reports.
    const auto height = static_cast<int32_t>(le32(b, 22));
    EXPECT_GT(height, 0) << path << ": rows stored bottom-up";
    EXPECT_EQ(le16(b, 26), 1u) << path;
    EXPECT_EQ(le16(b, 28), 24u) << path << ": bits per pixel";
    EXPECT_EQ(le32(b, 30), 0u) << path << ": uncompressed";
    const uint32_t offset = le32(b, 10);
    // Rows are padded to a multiple of four bytes: 51 pixels need 153 bytes and take up 156.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
    EXPECT_EQ(b.size(), offset + rowBytes * height) << path << ": padded rows";
    // Returns before any read past the buffer. Width and height are still 0 then, so the callers'
    // own size checks fail as well.
    if (width <= 0 || height <= 0 || b.size() < offset + rowBytes * height) {
        return bmp;
    }
    bmp.width = width;
    bmp.height = height;
    bmp.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // The file's last row is the top of the picture, so y = 0 reads stored row height - 1.
        const size_t row = offset + rowBytes * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const size_t p = row + 3 * x;
            // The file stores blue, green, red; the order is turned round here.
            bmp.pixels[static_cast<size_t>(y) * width + x] = {b[p + 2], b[p + 1], b[p]};
        }
    }
    return bmp;
}

// As the stand-in converts the picture when it loads it.
uint16_t toRgb565(const Rgb& c) {
    return standin::NarrowToRgb565(c.r, c.g, c.b);
}

// The pure key (0, 255, 0) in 16 bits: all six green bits set, red and blue zero.
constexpr uint16_t kKey565 = 0x07E0;

// Close to the key after the 16-bit conversion without being the key: such a
// pixel would show as a green fringe.
bool nearlyKey(const Rgb& c) {
    const uint16_t v = toRgb565(c);
    // Red and blue at most 2 of 31 and green at least 56 of 63. (16, 240, 16) becomes 2, 60, 2 and
    // counts; (24, 240, 16) has red 3 and does not.
    return v != kKey565 && (c.r >> 3) <= 2 && (c.b >> 3) <= 2 && (c.g >> 2) >= 56;
}

struct Wave {
    uint32_t rate = 0;
    uint16_t format = 0, channels = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads a canonical PCM WAV file: RIFF/WAVE, a 16-byte fmt chunk, data chunk.
Wave readWav(const std::string& path) {
    Wave w;
    const std::vector<uint8_t> b = readFile(path);
    EXPECT_GE(b.size(), 44u) << path;
    // The header fields are read at fixed offsets, so a shorter file returns with rate 0 and no
    // samples.
    if (b.size() < 44) {
        return w;
    }
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << path;
    // The RIFF size leaves out the tag and the size field itself, eight bytes together.
    EXPECT_EQ(le32(b, 4), b.size() - 8) << path << ": RIFF size";
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE") << path;
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "fmt ") << path;
    EXPECT_EQ(le32(b, 16), 16u) << path << ": fmt chunk size";
    w.format = le16(b, 20);
    w.channels = le16(b, 22);
    w.rate = le32(b, 24);
    const uint32_t byteRate = le32(b, 28);
    const uint32_t blockAlign = le16(b, 32);
    w.bits = le16(b, 34);
    // The bytes for one second: 22050 samples of 16 bits in one channel make 44100.
    EXPECT_EQ(byteRate, w.rate * w.channels * w.bits / 8) << path;
    EXPECT_EQ(blockAlign, w.channels * w.bits / 8u) << path;
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data") << path;
    const uint32_t dataBytes = le32(b, 40);
    EXPECT_EQ(dataBytes + 44, b.size()) << path << ": data chunk size";
    EXPECT_EQ(dataBytes % 2, 0u) << path;
    // Bounded by the file's length as well as by the data size, so a wrong size field, already
    // reported above, cannot lead the reads past the buffer.
    for (size_t i = 44; i + 1 < b.size() && i + 1 < 44 + dataBytes; i += 2) {
        w.samples.push_back(static_cast<int16_t>(le16(b, i)));
    }
    return w;
}

// ---------------------------------------------------------------- catalogue

struct PictureEntry {
    const char* path;
    int width, height;
    bool keyed;
};

// Shapes each item of the game's picture list into a PictureEntry; the surface is dropped, as
// these tests need only file, size and key flag. The trailing comma lets the extra entries follow
// the list directly.
#define KASTELLON_PICTURE_ENTRY(file, surface, width, height, keyed) {file, width, height, keyed},
const PictureEntry kPictures[] = {KASTELLON_PICTURES(KASTELLON_PICTURE_ENTRY)
                                  // Pictures a player may choose in place of the game's.
                                  {"Bilder/Objekte/Fadenkreuz_Kontrast.bmp", 51, 51, true},
                                  // The port's own: the panel shown while paused.
                                  {"Bilder/Pause.bmp", 360, 128, true}};
#undef KASTELLON_PICTURE_ENTRY

// ---------------------------------------------------------------- pictures

TEST(Pictures, AllExistAsTwentyFourBitBitmapsOfTheirExactSize) {
    for (const PictureEntry& entry : kPictures) {
        // A missing file ends the test at once, while a wrong size is only recorded and the
        // remaining pictures are still checked.
        ASSERT_TRUE(fs::is_regular_file(entry.path)) << entry.path;
        const Bitmap bmp = readBmp(entry.path);
        EXPECT_EQ(bmp.width, entry.width) << entry.path;
        EXPECT_EQ(bmp.height, entry.height) << entry.path;
    }
}

TEST(Pictures, KeyedPicturesHaveExactKeyAndNoGreenFringe) {
    for (const PictureEntry& entry : kPictures) {
        if (!entry.keyed) {
            continue;
        }
        const Bitmap bmp = readBmp(entry.path);
        size_t key = 0, fringe = 0, impureKey = 0;
        for (const Rgb& c : bmp.pixels) {
            // The exact key is tested first because it also narrows to kKey565 and would otherwise
            // be counted as impure.
            if (c == Rgb{0, 255, 0}) {
                ++key;
            } else if (toRgb565(c) == kKey565) {
                ++impureKey; // would be keyed by the game although not drawn as the key
            } else if (nearlyKey(c)) {
                ++fringe;
            }
        }
        // Both bounds matter: a keyed picture needs some key and something drawn. One that could
        // not be read has no pixels and fails here too.
        EXPECT_GT(key, 0u) << entry.path << " shows nothing through";
        EXPECT_LT(key, bmp.pixels.size()) << entry.path << " is all key";
        EXPECT_EQ(impureKey, 0u) << entry.path;
        EXPECT_EQ(fringe, 0u) << entry.path;
    }
}

TEST(Pictures, OpaquePicturesNeverContainTheKeyColour) {
    for (const PictureEntry& entry : kPictures) {
        if (entry.keyed) {
            continue;
        }
        const Bitmap bmp = readBmp(entry.path);
        // Near misses count as well, so an opaque picture must keep clear of the whole range
        // around the key and not just of the key itself.
        const auto keyed = std::count_if(bmp.pixels.begin(), bmp.pixels.end(), [](const Rgb& c) {
            return toRgb565(c) == kKey565 || nearlyKey(c);
        });
        EXPECT_EQ(keyed, 0) << entry.path;
    }
}

// The high-contrast crosshair takes the normal one's place: the same size,
// the same key colour around it, the same centre, and it covers every pixel
// the normal one draws, in white and black.
TEST(Pictures, TheHighContrastCrosshairFitsWhereTheNormalOneIs) {
    const Bitmap normal = readBmp("Bilder/Objekte/Fadenkreuz.bmp");
    const Bitmap bright = readBmp("Bilder/Objekte/Fadenkreuz_Kontrast.bmp");
    // Fatal checks, because the loop below indexes both pixel lists with the same i.
    ASSERT_EQ(bright.width, normal.width);
    ASSERT_EQ(bright.height, normal.height);
    const Rgb key{0, 255, 0}, white{255, 255, 255};
    size_t drawn = 0;
    for (size_t i = 0; i < normal.pixels.size(); ++i) {
        if (!(normal.pixels[i] == key)) {
            // Checked in one direction only: the high-contrast crosshair may draw where the normal
            // one leaves the key.
            EXPECT_FALSE(bright.pixels[i] == key) << "pixel " << i;
        }
        if (!(bright.pixels[i] == key)) {
            ++drawn;
        }
    }
    // The first and last pixels are the top left and bottom right corners, which must let the
    // scene show through.
    EXPECT_TRUE(bright.pixels.front() == key);
    EXPECT_TRUE(bright.pixels.back() == key);
    EXPECT_TRUE(bright.at(23, 23) == white);
    // White and black, greys only where the ring's edge is smoothed.
    const auto coloured =
        std::count_if(bright.pixels.begin(), bright.pixels.end(),
                      [&](const Rgb& c) { return !(c == key) && !(c.r == c.g && c.g == c.b); });
    EXPECT_EQ(coloured, 0);
    // Out of 51 x 51 = 2601 pixels, more than 500 must be drawn.
    EXPECT_GT(drawn, 500u);
}

// Sum of absolute channel differences between two columns.
long columnDifference(const Bitmap& bmp, int a, int b) {
    long sum = 0;
    for (int y = 0; y < bmp.height; ++y) {
        const Rgb &p = bmp.at(a, y), &q = bmp.at(b, y);
        // Adds up over the whole height, so values compare only within one picture: a step of 1 in
        // each channel over 100 rows gives 300.
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    return sum;
}

TEST(Pictures, TilesJoinWithoutSeam) {
    for (const char* path : {"Bilder/Hintergrund/Himmel.bmp", "Bilder/Hintergrund/Gras.bmp",
                             "Bilder/Hintergrund/Mauer.bmp", "Bilder/Hintergrund/MauerKlein.bmp"}) {
        const Bitmap bmp = readBmp(path);
        ASSERT_GT(bmp.width, 2) << path;
        // The sharpest step between neighbouring columns inside the tile becomes the limit for the
        // seam. A tile with strong vertical edges of its own is thus allowed a stronger join than
        // a smooth one.
        long largestInside = 0;
        for (int x = 0; x + 1 < bmp.width; ++x) {
            largestInside = std::max(largestInside, columnDifference(bmp, x, x + 1));
        }
        // When the tile repeats, its last column stands directly beside its first.
        const long seam = columnDifference(bmp, bmp.width - 1, 0);
        EXPECT_LE(seam, largestInside) << path;
    }
}

struct ButtonCase {
    const char* screen;
    const char* highlight;
    int x, y, w, h; // the rectangle the game draws the highlight into
};

// Three highlights belong to the title screen and one to the instructions; each must have exactly
// the size of its rectangle here.
const ButtonCase kButtons[] = {
    {"Bilder/Haupt/Hauptbild.bmp", "Bilder/Haupt/Knopf1.bmp", 361, 193, 295, 79},
    {"Bilder/Haupt/Hauptbild.bmp", "Bilder/Haupt/Knopf2.bmp", 361, 297, 295, 79},
    {"Bilder/Haupt/Hauptbild.bmp", "Bilder/Haupt/Knopf3.bmp", 361, 397, 295, 79},
    {"Bilder/Haupt/Anleitung.bmp", "Bilder/Haupt/Knopf4.bmp", 29, 676, 171, 56},
};

double meanDistance(const Bitmap& bmp, const std::vector<std::pair<int, int>>& a,
                    const std::vector<std::pair<int, int>>& b) {
    // Pixels are paired by index, so b needs at least as many points as a, and a must not be
    // empty, since the sum is divided by its size. The result lies between 0 and 765, three
    // channels of 255.
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const Rgb &p = bmp.at(a[i].first, a[i].second), &q = bmp.at(b[i].first, b[i].second);
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    return sum / a.size();
}

TEST(Pictures, HighlightsLightUpTheButtonInTheirRectangle) {
    for (const ButtonCase& b : kButtons) {
        const Bitmap screen = readBmp(b.screen);
        const Bitmap lit = readBmp(b.highlight);
        ASSERT_EQ(lit.width, b.w) << b.highlight;
        ASSERT_EQ(lit.height, b.h) << b.highlight;
        // Where the highlight differs from the screen: it must be most of the
        // rectangle and reach close to all four of its edges.
        size_t changed = 0;
        // Starts as an empty box, with the minimum past the far edge and the maximum before the
        // near one. If no pixel changes, the edge checks below fail instead of passing by
        // accident.
        int minX = b.w, maxX = -1, minY = b.h, maxY = -1;
        for (int y = 0; y < b.h; ++y) {
            for (int x = 0; x < b.w; ++x) {
                const Rgb &p = lit.at(x, y), &q = screen.at(b.x + x, b.y + y);
                // The threshold skips slight differences: 8 in each channel adds up to 24 and does
                // not count, 9 in each does.
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) {
                    ++changed;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        // For a button of 295 x 79 the half is 23305 / 2 = 11652, so at least 11653 pixels must
        // differ.
        EXPECT_GT(changed, static_cast<size_t>(b.w * b.h / 2)) << b.highlight;
        EXPECT_LE(minX, 3) << b.highlight;
        // The last column is b.w - 1, so this allows the same three pixels of slack as on the
        // left: a width of 295 must reach column 291.
        EXPECT_GE(maxX, b.w - 4) << b.highlight;
        EXPECT_LE(minY, 3) << b.highlight;
        EXPECT_GE(maxY, b.h - 4) << b.highlight;
        // The corners of the rectangle are background in both pictures, so
        // drawing the highlight changes only the button.
        for (auto [x, y] : {std::pair{0, 0}, {b.w - 1, 0}, {0, b.h - 1}, {b.w - 1, b.h - 1}}) {
            EXPECT_EQ(lit.at(x, y), screen.at(b.x + x, b.y + y))
                << b.highlight << " corner " << x << "," << y;
        }
        // The button's rim sits just inside the rectangle: the screen changes
        // sharply across the rectangle's left and right edges.
        std::vector<std::pair<int, int>> inside, outside;
        // Leaves out 20 rows at the top and bottom, away from the corners, which are background.
        // The lowest button, 56 high, still gives 16 rows and so 32 pairs.
        for (int y = b.y + 20; y < b.y + b.h - 20; ++y) {
            // Each inside point is pushed together with its outside partner, as meanDistance
            // matches them by index. On both sides the inside point lies two columns in from the
            // edge column and the outside point four columns beyond it.
            inside.push_back({b.x + 2, y});
            outside.push_back({b.x - 4, y});
            inside.push_back({b.x + b.w - 3, y});
            outside.push_back({b.x + b.w + 3, y});
        }
        // Both lists are sampled from the screen and not from the highlight, so this checks that
        // the button painted there lines up with the rectangle.
        EXPECT_GT(meanDistance(screen, inside, outside), 60.0) << b.highlight;
    }
}

// ---------------------------------------------------------------- sounds

struct SoundCase {
    int index;
    double minSeconds, maxSeconds;
};

// One row for each sound, with the shortest and longest duration accepted. The shots' upper limit
// keeps them below a full second.
const SoundCase kSounds[] = {
    {soundHover, 0.02, 0.2},      {soundBackground, 8.0, 20.0}, {soundMeerkatHit, 0.1, 1.0},
    {soundShot1, 0.2, 0.999},     {soundShot2, 0.2, 0.999},     {soundShot3, 0.2, 0.999},
    {soundShot4, 0.2, 0.999},     {soundShot5, 0.2, 0.999},     {soundShot6, 0.2, 0.999},
    {soundShot7, 0.2, 0.999},     {soundShot8, 0.2, 0.999},     {soundSoldierHit1, 0.1, 1.0},
    {soundSoldierHit2, 0.1, 1.0}, {soundSoldierHit3, 0.1, 1.0}, {soundSoldierHit4, 0.1, 1.0},
    {soundSoldierHit5, 0.1, 1.0}, {soundCrateHit, 0.3, 2.5},    {soundHover2, 0.02, 0.2},
    {soundHover3, 0.02, 0.2},     {soundHover4, 0.02, 0.2},
};

std::string soundName(int i) {
    return "sound" + std::to_string(i) + ".wav";
}

TEST(Sounds, AllAreMonoSixteenBitPcmOfTheirLength) {
    // Fails when the game's list and this table differ in length, so a sound added to the game
    // needs a row here.
    ASSERT_EQ(std::size(kSounds), size_t(soundCount));
    for (const SoundCase& s : kSounds) {
        const std::string name = soundName(s.index);
        ASSERT_TRUE(fs::is_regular_file(name)) << name;
        const Wave w = readWav(name);
        EXPECT_EQ(w.format, 1) << name;
        EXPECT_EQ(w.channels, 1) << name;
        EXPECT_EQ(w.bits, 16) << name;
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << name;
        // Stops before the division below; a file too short to hold a header comes back from
        // readWav with rate 0.
        ASSERT_GT(w.rate, 0u) << name;
        // Sample count over rate gives the duration because the sounds have a single channel.
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, s.minSeconds) << name;
        EXPECT_LE(seconds, s.maxSeconds) << name;
    }
}

TEST(Sounds, AreAudibleUnclippedCentredAndFaded) {
    for (const SoundCase& s : kSounds) {
        const std::string name = soundName(s.index);
        const Wave w = readWav(name);
        ASSERT_FALSE(w.samples.empty()) << name;
        int peak = 0;
        double mean = 0;
        for (int16_t v : w.samples) {
            // Taken as int, so a sample of -32768 gives a peak of 32768, which the clipping check
            // rejects just like 32767.
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            mean += v;
        }
        mean /= w.samples.size();
        EXPECT_LT(peak, 32767) << name << " clips";
        EXPECT_GT(peak, 8000) << name << " is nearly silent";
        // The average of a centred wave is near zero; up to 1 % of full scale, about 327, is
        // accepted.
        EXPECT_LT(std::fabs(mean), 0.01 * 32768) << name << " has a DC offset";
        // A first sample far from zero would be a jump out of silence; 330 is about 1 % of full
        // scale.
        EXPECT_LT(std::abs(w.samples.front()), 330) << name << " starts with a click";
        // Index 1 is the background loop. Its end runs on into its start and not into silence, so
        // it need not fade to zero; the next test checks that join.
        if (s.index != 1) {
            EXPECT_LT(std::abs(w.samples.back()), 330) << name << " ends with a click";
        }
    }
}

TEST(Sounds, BackgroundLoopJoinsItsStartWithoutAJump) {
    const Wave w = readWav("sound1.wav");
    // Makes sure that there are steps to average, as the sum is divided by the sample count less
    // one.
    ASSERT_GT(w.samples.size(), 2u);
    int largestStep = 0;
    long sumSteps = 0;
    for (size_t i = 0; i + 1 < w.samples.size(); ++i) {
        const int step = std::abs(w.samples[i + 1] - w.samples[i]);
        largestStep = std::max(largestStep, step);
        sumSteps += step;
    }
    const double meanStep = static_cast<double>(sumSteps) / (w.samples.size() - 1);
    const int join = std::abs(w.samples.front() - w.samples.back());
    // The step from the last sample back to the first is what is heard each time the loop repeats.
    // It may not exceed the largest step inside the loop.
    EXPECT_LE(join, largestStep);
    // The second limit is tied to the average, so one loud spot in the loop cannot excuse a jump
    // at the join. A mean step of 200 allows 850; the 50 leaves some room when the loop is very
    // quiet.
    EXPECT_LE(join, 4 * meanStep + 50);
}

// ---------------------------------------------------------------- determinism

std::vector<fs::path> filesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) {
            // Kept relative to the root, so that the lists of two output directories can be
            // compared directly.
            files.push_back(fs::relative(e.path(), root));
        }
    }
    // Directory iteration has no specified order, so the list is sorted before it is compared.
    std::sort(files.begin(), files.end());
    return files;
}

// The words' files that the stand-in draws other words with: for each
// screen its band without words and where the lines sit, for each font its
// glyph sheet and metrics.
const char* const kWordFiles[] = {"Hauptbild", "Anleitung", "Credits",    "Sans17",
                                  "Sans20",    "Serif25",   "SerifBold25"};

// Every picture of the list, the words' files and every sound, sorted.
std::vector<fs::path> expectedFiles() {
    std::vector<fs::path> files;
    for (const PictureEntry& entry : kPictures) {
        files.push_back(entry.path);
    }
    // Each name stands for two files, the picture and the text that describes it.
    for (const char* name : kWordFiles) {
        files.push_back(std::string("Bilder/Worte/") + name + ".bmp");
        files.push_back(std::string("Bilder/Worte/") + name + ".txt");
    }
    for (int i = 0; i < soundCount; ++i) {
        files.push_back("sound" + std::to_string(i) + ".wav");
    }
    // Sorted like the lists it is compared with, so only the names matter and not the order in
    // which they were gathered.
    std::sort(files.begin(), files.end());
    return files;
}

// The build installs what the generator lists: exactly the files it writes.
TEST(Generator, ListsEveryFileItWrites) {
    // The path is quoted because popen hands the command to a shell, which would split it at
    // spaces.
    const std::string cmd = std::string("\"") + KASTELLON_ASSETGEN_PATH + "\" --list";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << cmd;
    std::string out;
    std::array<char, 4096> chunk;
    // A chunk may end in the middle of a name, so the output is collected whole before it is split
    // into lines. fread returns 0 at the end, which ends the loop.
    for (size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) {
        out.append(chunk.data(), n);
    }
    // pclose waits for the generator and returns its exit status; anything but 0 means that the
    // list cannot be relied on.
    ASSERT_EQ(::pclose(pipe), 0) << cmd;
    std::vector<fs::path> listed;
    // Takes the text before each newline: "a\nb\n" gives two names, and no empty one after the
    // last newline.
    for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        listed.push_back(out.substr(start, end - start));
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expectedFiles());
}

TEST(Generator, SameSourceGivesTheSameBytes) {
    // The process id in the name keeps test runs at the same time out of each other's directories.
    const fs::path base = fs::temp_directory_path() /
                          ("kastellon-assets-" + std::to_string(static_cast<long>(::getpid())));
    const fs::path a = base / "a", b = base / "b";
    // Clears what an earlier run with the same id may have left, as a stray file would show up in
    // the lists below.
    fs::remove_all(base);
    for (const fs::path& dir : {a, b}) {
        const std::string cmd =
            std::string("\"") + KASTELLON_ASSETGEN_PATH + "\" \"" + dir.string() + "\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    const std::vector<fs::path> files = filesUnder(a);
    EXPECT_EQ(files, expectedFiles());
    // The loop below walks only the files of the first run, so a file that only the second run
    // wrote has to be caught here.
    EXPECT_EQ(files, filesUnder(b));
    for (const fs::path& f : files) {
        const std::vector<uint8_t> bytes = readFile(a / f);
        EXPECT_EQ(bytes, readFile(b / f)) << f;
        // The build's own output in the run directory is the same too.
        EXPECT_EQ(bytes, readFile(f)) << f << " in the run directory is stale";
    }
    fs::remove_all(base);
}

} // namespace
