// Support for the play tests: the display set up as start-up does it, play
// frames driven through the headless device, small named pictures, and
// stored expected files.
#pragma once

#include "picture_list.h"
#include "support.h"

#include "game/game.h"
#include "platform/platform.h"
#include "render/render.h"
#include "shell/shell.h"
#include "sound/sound.h"

#include <standin/surface_access.h>

#include <ddraw.h>
#include <dinput.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One picture of the play frame: where the game keeps it, the name it carries
// in blit traces (its file's stem) and whether it is drawn colour-keyed.
struct PlayPicture {
    LPDIRECTDRAWSURFACE* slot;
    std::string name;
    bool keyed;
};

// Every picture but the screens and their buttons (Bilder/Haupt/).
inline std::vector<PlayPicture> PlayPictures() {
    struct Listed {
        std::string file;
        LPDIRECTDRAWSURFACE* slot;
        bool keyed;
    };
#define KASTELLON_LISTED_PICTURE(file, surface, width, height, keyed) {file, &surface, keyed},
    const Listed listed[] = {KASTELLON_PICTURES(KASTELLON_LISTED_PICTURE)};
#undef KASTELLON_LISTED_PICTURE
    std::vector<PlayPicture> pictures;
    for (const Listed& picture : listed) {
        if (picture.file.rfind("Bilder/Haupt/", 0) == 0)
            continue;
        const size_t slash = picture.file.rfind('/');
        const std::string stem = picture.file.substr(slash + 1, picture.file.size() - slash - 5);
        pictures.push_back({picture.slot, stem, picture.keyed});
    }
    return pictures;
}

// The colour that no test picture holds, for finding pixels nothing drew.
constexpr uint16_t kUnpainted = 0xF81F;
constexpr uint16_t kPureGreen = 0x07E0;

// Puts a small picture of its own into every play picture's slot, replacing
// whatever was loaded: 8 x 8 pixels in a pattern drawn from the name, and for
// the keyed pictures pure green on every third diagonal with the colour key
// set, so stretching, clipping and keying all show in the frame.
inline void InstallTestPictures() {
    for (const PlayPicture& picture : PlayPictures()) {
        if (*picture.slot != NULL)
            (*picture.slot)->Release();
        LPDIRECTDRAWSURFACE surface = standin::CreateOffscreenSurface(directDraw, 8, 8);
        standin::SetSurfaceName(surface, picture.name);
        uint32_t seed = 2166136261u;
        for (char c : picture.name)
            seed = (seed ^ (uint8_t)c) * 16777619u;
        standin::SurfacePixels pixels = standin::PixelsOf(surface);
        for (int y = 0; y < 8; y++) {
            for (int x = 0; x < 8; x++) {
                uint16_t value = (uint16_t)(seed >> 8) ^ (uint16_t)(x * 2113 + y * 331);
                if (value == kUnpainted || value == kPureGreen)
                    value ^= 0x0021;
                if (picture.keyed && (x + y) % 3 == 0)
                    value = kPureGreen;
                pixels.pixels[y * pixels.pitch + x] = value;
            }
        }
        if (picture.keyed) {
            DDCOLORKEY key = {kPureGreen, kPureGreen};
            surface->SetColorKey(DDCKEY_SRCBLT, &key);
        }
        *picture.slot = surface;
    }
}

// One line per blit: source picture (or "-" when there is none), flags and
// destination rectangle.
inline std::string DescribeBlit(const standin::BlitRecord& blit) {
    std::ostringstream line;
    line << (blit.sourceName.empty() ? "-" : blit.sourceName) << ' ' << std::hex << blit.flags
         << std::dec;
    if (blit.hasRect)
        line << ' ' << blit.rect.left << ' ' << blit.rect.top << ' ' << blit.rect.right << ' '
             << blit.rect.bottom;
    return line.str();
}

// Rectangles of the blits from one picture, in order.
inline std::vector<RECT> BlitsOf(const std::vector<standin::BlitRecord>& trace,
                                 const std::string& name) {
    std::vector<RECT> rects;
    for (const standin::BlitRecord& blit : trace)
        if (blit.sourceName == name)
            rects.push_back(blit.rect);
    return rects;
}

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}

// Compares `actual` with the stored file tests/data/<name>. With the
// environment variable KASTELLON_UPDATE_EXPECTED=1 the file is written
// instead: run the test that way once after a deliberate change of
// behaviour, and review the difference in version control.
inline void CompareWithStored(const std::string& name, const std::string& actual) {
    const std::string path = std::string(KASTELLON_TEST_DATA) + "/" + name;
    const char* update = std::getenv("KASTELLON_UPDATE_EXPECTED");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << path << " (write it with KASTELLON_UPDATE_EXPECTED=1)";
    std::stringstream stored;
    stored << file.rdbuf();
    std::istringstream expectedLines(stored.str()), actualLines(actual);
    std::string expectedLine, actualLine;
    for (int number = 1;; number++) {
        bool moreExpected = (bool)std::getline(expectedLines, expectedLine);
        bool moreActual = (bool)std::getline(actualLines, actualLine);
        if (!moreExpected && !moreActual)
            break;
        ASSERT_EQ(moreExpected ? expectedLine : "<end>", moreActual ? actualLine : "<end>")
            << "first difference from " << path << " at line " << number;
    }
}

// Play with the display, clipper and target tables set up as start-up leaves
// them, without pictures or sounds unless a test installs them.
class PlayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure())
            return;
        InitClipper();
        ResetTargetTables();
        menuActive = 0;
        gameRunning = 1;
    }
    void TearDown() override {
        standin::TraceBlits(nullptr);
        GameTest::TearDown();
    }

    // The firing step alone: poll and handle the input, against the layout
    // of the frame last drawn.
    void Input() {
        PollInput();
        HandlePlayInput();
    }
    // A whole play frame as the main loop runs it, without the flip.
    void Frame() {
        Input();
        DrawFrame();
    }
    // A frame that sees the left button down.
    void Press() {
        device.setButton(true);
        Frame();
    }
    // The firing step of a frame that sees the button up again, aimed at
    // (x, y); the caller completes the frame with DrawFrame() if it needs to.
    void FireAt(int x, int y) {
        crosshairX = x;
        crosshairY = y;
        device.setButton(false);
        Input();
    }
    // The blits of one DrawFrame.
    std::vector<standin::BlitRecord> TracedDrawFrame() {
        std::vector<standin::BlitRecord> trace;
        standin::TraceBlits(&trace);
        DrawFrame();
        standin::TraceBlits(nullptr);
        return trace;
    }
};
