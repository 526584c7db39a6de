// The software blitter: every blit stretches the whole source into the
// destination rectangle by one nearest-neighbour rule, and clipping never
// changes which source pixel lands where.
#include "support.h"

#include "shell/shell.h"

#include <standin/surface_access.h>

#include <ddraw.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 12;
// No source pixel has this value: the largest source here is 11 x 9, whose last pixel is 0x20A. A
// pixel still holding it was therefore not drawn on.
constexpr uint16_t kBackground = 0x1111;

// Sets up a 16 x 12 target with a clipper over its full area, filled with the background colour.
// Tests blit onto it and read it back with At.
class BlitTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_EQ(DirectDrawCreate(NULL, &directDraw, NULL), DD_OK);
        target = standin::CreateOffscreenSurface(directDraw, kWidth, kHeight);
        ASSERT_EQ(directDraw->CreateClipper(0, &clipper, NULL), DD_OK);
        // A clip list is a region header followed directly by its rectangles, so the struct lays
        // out both in one block. The header announces one rectangle, and its bounds equal that
        // rectangle.
        struct {
            RGNDATAHEADER header;
            RECT rect;
        } clipList{{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 1, 0, {0, 0, kWidth, kHeight}},
                   {0, 0, kWidth, kHeight}};
        clipper->SetClipList((LPRGNDATA)&clipList, 0);
        // With the clipper attached, a rectangle may reach past the target and is cut off; without
        // one such a blit is refused, as a later test checks.
        target->SetClipper(clipper);
        Fill(target, kBackground);
    }
    void TearDown() override {
        // Source records what it creates, so tests never release their sources. Surfaces and
        // clipper go before the object that made them.
        for (LPDIRECTDRAWSURFACE surface : made)
            surface->Release();
        target->Release();
        clipper->Release();
        directDraw->Release();
        GameTest::TearDown();
    }

    // A source whose every pixel tells where it came from.
    LPDIRECTDRAWSURFACE Source(int width, int height) {
        LPDIRECTDRAWSURFACE source = standin::CreateOffscreenSurface(directDraw, width, height);
        standin::SurfacePixels pixels = standin::PixelsOf(source);
        // Rows are pitch elements apart, which need not equal the width.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.pixels[y * pixels.pitch + x] = SourcePixel(x, y);
        made.push_back(source);
        return source;
    }
    // Each row starts 32 above the last, so values are unique while x stays below 32. Pixel (3, 2)
    // is 0x100 + 64 + 3 = 0x143.
    static uint16_t SourcePixel(int x, int y) { return static_cast<uint16_t>(0x100 + y * 32 + x); }
    static void Fill(LPDIRECTDRAWSURFACE surface, uint16_t colour) {
        standin::SurfacePixels pixels = standin::PixelsOf(surface);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                pixels.pixels[y * pixels.pitch + x] = colour;
    }
    uint16_t At(int x, int y) { return standin::PixelsOf(target).at(x, y); }

    LPDIRECTDRAW directDraw = nullptr;
    LPDIRECTDRAWCLIPPER clipper = nullptr;
    LPDIRECTDRAWSURFACE target = nullptr;
    std::vector<LPDIRECTDRAWSURFACE> made;
};

// The right and bottom edges of place are exclusive, so {3, 2, 9, 7} covers 6 x 5 pixels. It may
// lie partly or wholly outside the target.
struct BlitCase {
    const char* name;
    RECT place;
    int sourceWidth, sourceHeight;
    bool keyed;
};

// Named by its name, also in gtest's listings (not as the bytes it holds).
void PrintTo(const BlitCase& c, std::ostream* out) {
    *out << c.name;
}

// Joins the fixture with gtest's parameter interface, so that each table row runs on a freshly
// filled target.
class BlitCases : public BlitTest, public ::testing::WithParamInterface<BlitCase> {};

TEST_P(BlitCases, EveryTargetPixelComesFromTheNearestSourcePixel) {
    const BlitCase& c = GetParam();
    LPDIRECTDRAWSURFACE source = Source(c.sourceWidth, c.sourceHeight);
    // The key range takes out the source's first row (values 0x100 up to its width).
    DDCOLORKEY key{0x100, static_cast<DWORD>(0x100 + c.sourceWidth - 1)};
    // The key is set for unkeyed cases as well: without DDBLT_KEYSRC it must have no effect, and
    // row 0 is drawn.
    source->SetColorKey(DDCKEY_SRCBLT, &key);
    RECT place = c.place;

    // Success is expected even when the rectangle misses the target entirely; clipping everything
    // away is not an error.
    EXPECT_EQ(target->Blt(&place, source, NULL, DDBLT_WAIT | (c.keyed ? DDBLT_KEYSRC : 0), NULL),
              DD_OK);

    // The size comes from the unclipped rectangle, since the scale must not change when part of it
    // is cut off.
    const int width = place.right - place.left, height = place.bottom - place.top;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint16_t expected = kBackground;
            if (x >= place.left && x < place.right && y >= place.top && y < place.bottom) {
                // Integer division rounds down. For {-5, -5, 20, 20} and a source 7 wide, target
                // column 0 takes 5 * 7 / 25 = 1 and column 15 takes 20 * 7 / 25 = 5, just as if
                // the hidden columns had been drawn.
                int sx = (x - place.left) * c.sourceWidth / width;
                int sy = (y - place.top) * c.sourceHeight / height;
                if (!(c.keyed && sy == 0))
                    expected = SourcePixel(sx, sy);
            }
            ASSERT_EQ(At(x, y), expected) << "at " << x << "," << y;
        }
    }
}

// The cases cover each edge of the target. The last argument turns a case's name into its test
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BlitCases,
    ::testing::Values(BlitCase{"OpaqueOneToOne", {3, 2, 9, 7}, 6, 5, false},
                      BlitCase{"StretchedLarger", {1, 1, 15, 11}, 5, 3, false},
                      BlitCase{"StretchedSmaller", {2, 3, 6, 6}, 11, 9, false},
                      BlitCase{"StretchedUnevenly", {0, 0, 7, 12}, 3, 5, false},
                      BlitCase{"KeyedOneToOne", {3, 2, 9, 7}, 6, 5, true},
                      BlitCase{"KeyedStretched", {1, 1, 15, 11}, 5, 3, true},
                      BlitCase{"ClippedLeft", {-4, 2, 5, 8}, 9, 6, false},
                      BlitCase{"ClippedTop", {2, -3, 8, 5}, 6, 8, false},
                      BlitCase{"ClippedRight", {11, 2, 20, 8}, 9, 6, true},
                      BlitCase{"ClippedBottom", {2, 7, 8, 15}, 6, 8, false},
                      BlitCase{"ClippedStretched", {-5, -5, 20, 20}, 7, 7, false},
                      BlitCase{"WhollyOffLeft", {-20, 2, -2, 8}, 9, 6, false},
                      BlitCase{"WhollyOffBelow", {2, 12, 8, 30}, 6, 8, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlitTest, ColourFillCoversTheRectangleOrTheWholeSurface) {
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0xF800;
    // Clipping leaves columns 0 to 3 and rows 3 to 11 of this rectangle.
    RECT part{-2, 3, 4, 20};
    target->Blt(&part, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(At(x, y), (x < 4 && y >= 3) ? 0xF800 : kBackground) << x << "," << y;

    fx.dwFillColor = 0;
    // A null rectangle means the whole surface. Zero differs from both colours present, so an
    // untouched pixel would show.
    target->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(At(x, y), 0);
}

// With neither a source nor DDBLT_COLORFILL there is nothing to draw from. The call must report
// failure and leave the target alone, keyed or not.
TEST_F(BlitTest, AMissingPictureDrawsNothing) {
    RECT place{0, 0, kWidth, kHeight};
    EXPECT_NE(target->Blt(&place, NULL, NULL, DDBLT_WAIT, NULL), DD_OK);
    EXPECT_NE(target->Blt(&place, NULL, NULL, DDBLT_WAIT | DDBLT_KEYSRC, NULL), DD_OK);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(At(x, y), kBackground);
}

TEST_F(BlitTest, WithoutAClipperARectangleLeavingTheSurfaceIsRefused) {
    // Only detaches the clipper; the fixture keeps its pointer and still releases it in TearDown.
    target->SetClipper(NULL);
    LPDIRECTDRAWSURFACE source = Source(4, 4);
    // Just one column lies outside, yet the whole blit is refused instead of being cut down, so
    // pixel (0, 0) stays background.
    RECT outside{-1, 0, 3, 4};
    EXPECT_NE(target->Blt(&outside, source, NULL, DDBLT_WAIT, NULL), DD_OK);
    EXPECT_EQ(At(0, 0), kBackground);
    RECT inside{0, 0, 4, 4};
    EXPECT_EQ(target->Blt(&inside, source, NULL, DDBLT_WAIT, NULL), DD_OK);
    EXPECT_EQ(At(0, 0), SourcePixel(0, 0));
}

TEST_F(GameTest, FlipShowsTheBackBufferAndKeepsItAsTheDrawingTarget) {
    // The window is made first because hwnd is passed to SetCooperativeLevel below.
    ASSERT_EQ(InitWindow(GetModuleHandleA(NULL), SW_SHOW), 1);
    LPDIRECTDRAW directDraw;
    ASSERT_EQ(DirectDrawCreate(NULL, &directDraw, NULL), DD_OK);
    directDraw->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE |
                                              DDSCL_ALLOWMODEX);
    ASSERT_EQ(directDraw->SetDisplayMode(1024, 768, 16), DD_OK);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    // One back buffer makes a chain of two, so a buffer comes round again after two flips. The
    // expected colours below depend on this.
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    LPDIRECTDRAWSURFACE primary, back;
    ASSERT_EQ(directDraw->CreateSurface(&desc, &primary, NULL), DD_OK);
    DDSCAPS caps{DDSCAPS_BACKBUFFER | DDSCAPS_VIDEOMEMORY};
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);

    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x07E0;
    back->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    primary->Flip(NULL, DDFLIP_WAIT);
    ASSERT_EQ(device.presentedFrames(), 1);
    EXPECT_EQ(device.lastFrame()[0], 0x07E0);
    // First and last pixel together show that the frame was filled to its far corner.
    EXPECT_EQ(device.lastFrame()[1024 * 768 - 1], 0x07E0);

    // The same back pointer is used after the flip: it must now reach the buffer that is not on
    // show, which ends up blue while the green one waits behind it.
    fx.dwFillColor = 0x001F;
    back->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    primary->Flip(NULL, DDFLIP_WAIT);
    EXPECT_EQ(device.lastFrame()[0], 0x001F);

    DDPIXELFORMAT format{};
    format.dwSize = sizeof(format);
    ASSERT_EQ(primary->GetPixelFormat(&format), DD_OK);
    EXPECT_EQ(format.dwGBitMask, 0x07E0u);

    // While nothing of the picture can be seen the display's surfaces are
    // not drawn on, pictures still are, and drawing shows again after it.
    device.pictureHidden = true;
    fx.dwFillColor = 0xF800;
    back->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    primary->Flip(NULL, DDFLIP_WAIT);
    EXPECT_EQ(device.lastFrame()[0], 0x07E0) << "the older buffer, not drawn on";
    LPDIRECTDRAWSURFACE picture = standin::CreateOffscreenSurface(directDraw, 4, 4);
    ASSERT_NE(picture, nullptr);
    picture->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    EXPECT_EQ(standin::PixelsOf(picture).pixels[0], 0xF800);
    RECT corner{0, 0, 4, 4};
    back->Blt(&corner, picture, NULL, DDBLT_WAIT, NULL);
    primary->Flip(NULL, DDFLIP_WAIT);
    EXPECT_EQ(device.lastFrame()[0], 0x001F);
    device.pictureHidden = false;
    // Visible again, this fill reaches the buffer, and the flip shows red instead of an old
    // colour.
    back->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    primary->Flip(NULL, DDFLIP_WAIT);
    EXPECT_EQ(device.lastFrame()[0], 0xF800);
    picture->Release();

    // The back buffer obtained through GetAttachedSurface is released separately; the count below
    // proves that no surface outlives the test.
    back->Release();
    primary->Release();
    directDraw->Release();
    EXPECT_EQ(standin::LiveSurfaceCount(), 0);
}

} // namespace
