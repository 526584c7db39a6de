// One letterbox and one band of changed rows for every way a frame is shown:
// the picture's place in a window (which the renderer's logical size, our
// own scaler and touch all use), checked against SDL's renderer itself, and
// the band of rows a frame changed.
#include "standin/input/picture_place.h"

#include <standin/changed_rows.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using standin::PicturePlace;
using standin::PlacePicture;

struct Size {
    int width, height;
};

// Window sizes of every shape: the picture's own, wider, taller, odd sizes
// that round, tiny ones, and one within a ten-thousandth of its shape.
const Size kWindows[] = {{1024, 768}, {1920, 1080}, {1280, 1024}, {1366, 768},
                         {800, 601},  {1023, 767},  {333, 1000},  {1000, 333},
                         {3, 2},      {1, 1},       {4097, 3072}};

TEST(PicturePlaceTest, TheLetterboxIsAsLargeAsFitsAndCentred) {
    struct Case {
        Size window;
        int left, top, width, height;
    };
    const Case cases[] = {
        {{1024, 768}, 0, 0, 1024, 768},   {{1920, 1080}, 240, 0, 1440, 1080},
        {{1280, 1024}, 0, 32, 1280, 960}, {{800, 601}, 0, 0, 800, 600},
        {{333, 1000}, 0, 375, 333, 249},  {{1000, 333}, 278, 0, 444, 333},
        {{0, 768}, 0, 0, 0, 768},
    };
    for (const Case& c : cases) {
        const PicturePlace place = PlacePicture(c.window.width, c.window.height, 1024, 768);
        EXPECT_EQ(place.left, c.left) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(place.top, c.top) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(place.width, c.width) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(place.height, c.height) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(place.pictureWidth, 1024);
        EXPECT_EQ(place.windowWidth, c.window.width);
    }
}

// The renderer draws the picture into, and reads the mouse against, the
// viewport its logical size gives: in the output's pixels (its scale set
// back to 1 to read them whole) it is PlacePicture's rectangle.
TEST(PicturePlaceTest, TheRenderersLetterboxIsTheSame) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (const Size& size : kWindows) {
        SDL_Window* window = SDL_CreateWindow("t", 0, 0, size.width, size.height, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_RenderSetLogicalSize(renderer, 1024, 768);
        SDL_RenderSetScale(renderer, 1, 1);
        SDL_Rect viewport{};
        SDL_RenderGetViewport(renderer, &viewport);
        int outputWidth = 0, outputHeight = 0;
        SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
        const PicturePlace place = PlacePicture(outputWidth, outputHeight, 1024, 768);
        EXPECT_EQ(viewport.x, place.left) << size.width << "x" << size.height;
        EXPECT_EQ(viewport.y, place.top) << size.width << "x" << size.height;
        EXPECT_EQ(viewport.w, place.width) << size.width << "x" << size.height;
        EXPECT_EQ(viewport.h, place.height) << size.width << "x" << size.height;
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The band of rows one frame changed, from the first to the last of them.
TEST(RowBandTest, TheBandRunsFromTheFirstChangedRowToTheLast) {
    struct Case {
        std::vector<int> changed;
        int top, bottom;
    };
    const Case cases[] = {
        {{}, 0, 0}, {{0}, 0, 1}, {{7}, 7, 8}, {{3, 9}, 3, 10}, {{0, 15}, 0, 16}, {{5, 6, 7}, 5, 8},
    };
    const int width = 8, height = 16;
    for (const Case& c : cases) {
        std::vector<uint16_t> frame(size_t(width) * height, 0x1234);
        standin::ChangedRows rows;
        rows.resize(width, height);
        rows.compare(frame.data(), width);
        rows.keepAll();
        for (int row : c.changed)
            frame[size_t(row) * width + 3] ^= 0xffff;
        EXPECT_EQ(rows.compare(frame.data(), width), !c.changed.empty());
        const standin::RowBand band = rows.band();
        EXPECT_EQ(band.empty(), c.changed.empty());
        if (!band.empty()) {
            EXPECT_EQ(band.top, c.top);
            EXPECT_EQ(band.bottom, c.bottom);
        }
    }
}

} // namespace
