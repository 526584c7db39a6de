// The pixel routines: every path this machine runs (portable, SSE2, AVX2)
// gives the same pixels over a table of sizes, clips and colour keys, and
// follows the nearest-neighbour rule written out pixel by pixel.
#include "standin/src/pixels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using standin::PixelRect;
using standin::StretchJob;

constexpr int kCanvasWidth = 160;
constexpr int kCanvasHeight = 40;
constexpr uint16_t kGreen = 0x07E0;

// What the source picture holds: its layout decides which blocks of eight
// the vector path sees as all key, all opaque or mixed.
enum class Pattern { Scattered, KeyRuns, AllKey, NoKey };

std::vector<uint16_t> MakeSource(int width, int height, Pattern pattern, uint16_t keyLow,
                                 uint16_t keyHigh, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint16_t value = static_cast<uint16_t>(random());
            bool key = false;
            switch (pattern) {
            case Pattern::Scattered:
                key = random() % 3 == 0;
                break;
            case Pattern::KeyRuns:
                key = (x / 11 + y) % 2 == 0;
                break;
            case Pattern::AllKey:
                key = true;
                break;
            case Pattern::NoKey:
                break;
            }
            if (key && keyLow <= keyHigh)
                value = static_cast<uint16_t>(keyLow + random() % (keyHigh - keyLow + 1u));
            pixels[static_cast<size_t>(y) * width + x] = value;
        }
    }
    return pixels;
}

std::vector<uint16_t> MakeCanvas() {
    std::vector<uint16_t> canvas(static_cast<size_t>(kCanvasWidth) * kCanvasHeight);
    for (size_t i = 0; i < canvas.size(); ++i)
        canvas[i] = static_cast<uint16_t>(i * 40503u);
    return canvas;
}

// The rule written out pixel by pixel: target column x takes source column
// (x - left) * sourceWidth / placeWidth, rows likewise, and key pixels are
// skipped.
void DrawReference(const StretchJob& job) {
    for (int y = job.visible.top; y < job.visible.bottom; ++y) {
        for (int x = job.visible.left; x < job.visible.right; ++x) {
            int sx = (x - job.place.left) * job.sourceWidth / job.place.width();
            int sy = (y - job.place.top) * job.sourceHeight / job.place.height();
            uint16_t pixel = job.source[sy * job.sourcePitch + sx];
            if (!job.keyed || pixel < job.keyLow || pixel > job.keyHigh)
                job.target[y * job.targetPitch + x] = pixel;
        }
    }
}

struct DrawCase {
    const char* name;
    int sourceWidth, sourceHeight;
    PixelRect place;
    PixelRect clip; // the visible part is place within clip
    bool keyed;
    uint16_t keyLow, keyHigh;
    Pattern pattern;
};

const DrawCase kDrawCases[] = {
    // Plain copies and keyed copies of every width around a block of eight.
    {"opaque 1 wide",
     1,
     3,
     {5, 2, 6, 5},
     {0, 0, kCanvasWidth, kCanvasHeight},
     false,
     0,
     0,
     Pattern::Scattered},
    {"keyed 1 wide",
     1,
     3,
     {5, 2, 6, 5},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::Scattered},
    {"keyed 7 wide",
     7,
     4,
     {3, 1, 10, 5},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::Scattered},
    {"keyed 8 wide",
     8,
     4,
     {3, 1, 11, 5},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::Scattered},
    {"keyed 9 wide",
     9,
     4,
     {3, 1, 12, 5},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::Scattered},
    {"keyed 15 wide",
     15,
     4,
     {3, 1, 18, 5},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::Scattered},
    {"keyed 16 wide",
     16,
     4,
     {3, 1, 19, 5},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::Scattered},
    {"keyed 17 wide",
     17,
     5,
     {0, 0, 17, 5},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::KeyRuns},
    {"keyed 101 wide, runs of key",
     101,
     9,
     {30, 4, 131, 13},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::KeyRuns},
    {"keyed, all key",
     40,
     6,
     {1, 1, 41, 7},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::AllKey},
    {"keyed, no key",
     43,
     6,
     {1, 1, 44, 7},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::NoKey},
    // Clipped on each side: the tail and the odd start of a row move.
    {"keyed, clipped left",
     50,
     10,
     {-13, 3, 37, 13},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::Scattered},
    {"keyed, clipped right and below",
     50,
     10,
     {120, 35, 170, 45},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::KeyRuns},
    {"keyed, clipped to a window",
     64,
     20,
     {10, 5, 74, 25},
     {17, 8, 58, 21},
     true,
     kGreen,
     kGreen,
     Pattern::Scattered},
    {"opaque, clipped to a window",
     64,
     20,
     {10, 5, 74, 25},
     {17, 8, 58, 21},
     false,
     0,
     0,
     Pattern::Scattered},
    // Key ranges: wide, across the sign bit of a 16-bit value, at both ends,
    // everything, and an empty range that makes every pixel opaque.
    {"key range",
     33,
     5,
     {2, 2, 35, 7},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     0x0700,
     0x07FF,
     Pattern::Scattered},
    {"key range across 0x8000",
     33,
     5,
     {2, 2, 35, 7},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     0x7FF0,
     0x8010,
     Pattern::Scattered},
    {"key 0",
     33,
     5,
     {2, 2, 35, 7},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     0,
     0,
     Pattern::Scattered},
    {"key 0xFFFF",
     33,
     5,
     {2, 2, 35, 7},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     0xFFFF,
     0xFFFF,
     Pattern::Scattered},
    {"key range of every colour",
     33,
     5,
     {2, 2, 35, 7},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     0,
     0xFFFF,
     Pattern::Scattered},
    {"empty key range",
     33,
     5,
     {2, 2, 35, 7},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     0x0800,
     0x07FF,
     Pattern::Scattered},
    // Stretches: the width changes (table of columns) or only the height.
    {"keyed, enlarged",
     8,
     8,
     {-5, 3, 45, 33},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::Scattered},
    {"opaque, enlarged and clipped",
     7,
     5,
     {-3, -4, 40, 33},
     {0, 0, kCanvasWidth, kCanvasHeight},
     false,
     0,
     0,
     Pattern::Scattered},
    {"opaque, shrunk",
     90,
     30,
     {7, 2, 37, 12},
     {0, 0, kCanvasWidth, kCanvasHeight},
     false,
     0,
     0,
     Pattern::Scattered},
    {"keyed, taller only",
     24,
     5,
     {100, 0, 124, 38},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::KeyRuns},
    {"keyed, enlarged and clipped",
     9,
     7,
     {150, -20, 190, 20},
     {0, 0, kCanvasWidth, kCanvasHeight},
     true,
     kGreen,
     kGreen,
     Pattern::Scattered},
};

TEST(Pixels, EveryPathFollowsTheRule) {
    const std::vector<standin::PixelPath> paths = standin::PixelPathsOfThisMachine();
    for (const DrawCase& c : kDrawCases) {
        uint32_t seed = static_cast<uint32_t>(c.sourceWidth * 7919 + c.place.left * 31 + c.keyLow);
        std::vector<uint16_t> source =
            MakeSource(c.sourceWidth, c.sourceHeight, c.pattern, c.keyLow, c.keyHigh, seed);
        StretchJob job{
            nullptr,       kCanvasWidth,  c.place,       standin::Intersect(c.place, c.clip),
            source.data(), c.sourceWidth, c.sourceWidth, c.sourceHeight,
            c.keyed,       c.keyLow,      c.keyHigh};
        std::vector<uint16_t> reference = MakeCanvas();
        job.target = reference.data();
        DrawReference(job);
        for (standin::PixelPath path : paths) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << standin::PixelPathName(path));
            std::vector<uint16_t> drawn = MakeCanvas();
            job.target = drawn.data();
            standin::DrawPixelsWith(path, job);
            EXPECT_EQ(drawn, reference);
        }
    }
}

TEST(Pixels, EveryPathFillsExactlyTheArea) {
    const PixelRect areas[] = {{0, 0, 1, 1},    {3, 2, 10, 4},   {3, 2, 11, 4},    {3, 2, 12, 4},
                               {0, 0, 160, 40}, {17, 5, 150, 6}, {20, 20, 20, 30}, {5, 5, 38, 9}};
    // A colour of two different bytes, and black, which goes bytewise.
    const uint16_t colours[] = {0xBEEF, 0x0000};
    for (const PixelRect& area : areas) {
        for (uint16_t colour : colours) {
            std::vector<uint16_t> expected = MakeCanvas();
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    expected[y * kCanvasWidth + x] = colour;
            for (standin::PixelPath path : standin::PixelPathsOfThisMachine()) {
                SCOPED_TRACE(testing::Message() << area.left << "," << area.top << "," << area.right
                                                << "," << area.bottom << " colour " << colour
                                                << ", " << standin::PixelPathName(path));
                std::vector<uint16_t> filled = MakeCanvas();
                standin::FillPixelsWith(path, filled.data(), kCanvasWidth, area, colour);
                EXPECT_EQ(filled, expected);
            }
        }
    }
}

// The widening for a 32-bit display: every one of the 65,536 colours within
// one step per channel of SDL's own converter, so a frame looks the same
// whichever way it reaches the screen; black stays black and every channel
// at full intensity becomes 255 (SDL's table makes full green 254).
TEST(ExpandToXrgb8888, EveryColourAsSdlConvertsItWithFullIntensityKept) {
    std::vector<uint16_t> all(65536);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint16_t>(i);
    std::vector<uint32_t> ours(all.size()), sdls(all.size());
    standin::ExpandToXrgb8888(all.data(), ours.data(), static_cast<int>(all.size()));
    ASSERT_EQ(SDL_ConvertPixels(256, 256, SDL_PIXELFORMAT_RGB565, all.data(), 512,
                                SDL_PIXELFORMAT_ARGB8888, sdls.data(), 1024),
              0);
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(ours[i] >> 24, 0xFFu) << "colour " << i;
        for (int shift : {0, 8, 16})
            ASSERT_NEAR(int(ours[i] >> shift & 0xFF), int(sdls[i] >> shift & 0xFF), 1)
                << "colour " << i << ", channel at bit " << shift;
    }
    // A run that does not fill the vector blocks ends one pixel at a time.
    std::vector<uint32_t> part(13, 0);
    standin::ExpandToXrgb8888(all.data() + 0x7BE1, part.data(), 13);
    EXPECT_EQ(part, std::vector<uint32_t>(ours.begin() + 0x7BE1, ours.begin() + 0x7BE1 + 13));
    EXPECT_EQ(ours[0x0000], 0xFF000000u);
    EXPECT_EQ(ours[0xF800], 0xFFFF0000u);
    EXPECT_EQ(ours[0x07E0], 0xFF00FF00u);
    EXPECT_EQ(ours[0x001F], 0xFF0000FFu);
    EXPECT_EQ(ours[0x8410], 0xFF848284u); // the middle grey: top bits repeated
}

// The canvas's byte order holds the same channels as the display's format,
// red and blue trading places, in the vector blocks and in a run's tail; the
// one-pixel form agrees with both.
TEST(ExpandToRgbaBytes, EveryColourAsTheDisplayFormatWithRedAndBlueSwapped) {
    std::vector<uint16_t> all(65536);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint16_t>(i);
    std::vector<uint32_t> xrgb(all.size()), rgba(all.size());
    standin::ExpandToXrgb8888(all.data(), xrgb.data(), static_cast<int>(all.size()));
    for (int start : {0, 0x7BE1}) {
        const int count = start == 0 ? static_cast<int>(all.size()) : 13;
        standin::ExpandToRgbaBytes(all.data() + start, rgba.data(), count);
        for (int i = 0; i < count; ++i) {
            const uint32_t x = xrgb[size_t(start + i)];
            ASSERT_EQ(rgba[size_t(i)], (x & 0xFF00FF00u) | (x >> 16 & 0xFF) | (x & 0xFF) << 16)
                << "colour " << start + i;
            ASSERT_EQ(standin::WidenRgb565(all[size_t(start + i)]), x) << "colour " << start + i;
        }
    }
    const uint32_t red = 0xFF0000FFu; // bytes FF 00 00 FF: red, green, blue, alpha
    standin::ExpandToRgbaBytes(&all[0xF800], rgba.data(), 1);
    EXPECT_EQ(rgba[0], red);
}

} // namespace
