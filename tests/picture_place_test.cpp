// One rectangle and one band of changed rows for every way a frame is shown:
// the picture's place in a window for each way of scaling (which the
// renderer, our own scaler, touch and the mouse all use), checked against
// what is drawn, and the band of rows a frame changed.
#include "standin/devices/sdl/sdl_video.h"
#include "standin/input/picture_place.h"
#include "standin/input/touch_source.h"

#include <standin/changed_rows.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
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

TEST(PicturePlaceTest, EachWayOfScalingHasItsRectangle) {
    using standin::ScaleInteger;
    using standin::ScaleStretch;
    struct Case {
        Size window;
        int scale;
        int left, top, width, height;
    };
    const Case cases[] = {
        {{1920, 1080}, ScaleInteger, 448, 156, 1024, 768},
        {{2560, 1600}, ScaleInteger, 256, 32, 2048, 1536},
        {{3840, 2160}, ScaleInteger, 896, 312, 2048, 1536}, // three times would not fit
        {{1024, 768}, ScaleInteger, 0, 0, 1024, 768},
        {{1000, 700}, ScaleInteger, 33, 0, 933, 700}, // not even once: as fit
        {{1920, 1080}, ScaleStretch, 0, 0, 1920, 1080},
        {{333, 1000}, ScaleStretch, 0, 0, 333, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.window.width << "x" << c.window.height << " scale " << c.scale);
        const PicturePlace place =
            PlacePicture(c.window.width, c.window.height, 1024, 768, c.scale);
        EXPECT_EQ(place.left, c.left);
        EXPECT_EQ(place.top, c.top);
        EXPECT_EQ(place.width, c.width);
        EXPECT_EQ(place.height, c.height);
    }
}

// A finger is read against the picture's real place, however it is scaled:
// the picture's corners are its first and last pixels, and the bars around
// it are not the picture.
TEST(PicturePlaceTest, TouchFollowsThePicture) {
    for (int scale : {standin::ScaleFit, standin::ScaleInteger, standin::ScaleStretch}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const PicturePlace place = PlacePicture(1920, 1080, 1024, 768, scale);
        auto at = [&](double x, double y, int* px, int* py) {
            return standin::TouchSource::ScreenPixel(place, float(x / 1920), float(y / 1080), px,
                                                     py);
        };
        int x = -1, y = -1;
        EXPECT_TRUE(at(place.left + 0.25, place.top + 0.25, &x, &y));
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_TRUE(at(place.left + place.width - 0.25, place.top + place.height - 0.25, &x, &y));
        EXPECT_EQ(x, 1023);
        EXPECT_EQ(y, 767);
        if (place.left > 0) {
            EXPECT_FALSE(at(place.left - 2, place.top + 10, &x, &y));
        }
        if (place.top > 0) {
            EXPECT_FALSE(at(place.left + 10, place.top - 2, &x, &y));
        }
    }
}

// The SDL device's display on SDL's dummy driver, drawn with SDL's software
// renderer or with our own scaler onto the window's pixels.
class ScaledDisplay : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (GetParam())
            setenv("SDL_RENDER_DRIVER", "software", 1);
        else
            unsetenv("SDL_RENDER_DRIVER");
        if (!GetParam() && access("/dev/dri", F_OK) == 0)
            GTEST_SKIP() << "a graphics device is there: the renderer is used";
        video_ = std::make_unique<standin::SdlVideo>("t", true);
        ASSERT_TRUE(video_->open(nullptr));
        ASSERT_TRUE(video_->openDisplay(1024, 768));
    }
    void TearDown() override {
        video_.reset();
        unsetenv("SDL_RENDER_DRIVER");
    }

    // Shows `frame` in a window of the given size; the window's pixels.
    std::vector<uint32_t> show(const std::vector<uint16_t>& frame, int width, int height) {
        SDL_SetWindowSize(video_->window(), width, height);
        SDL_Event resized{};
        resized.window.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        video_->windowEvent(resized.window);
        video_->present(frame.data(), 1024, 1024, 768);
        SDL_Surface* surface = SDL_GetWindowSurface(video_->window());
        std::vector<uint32_t> pixels;
        if (!surface || surface->w != width || surface->h != height ||
            surface->format->BytesPerPixel != 4) {
            ADD_FAILURE() << "no " << width << "x" << height << " window surface";
            return pixels;
        }
        pixels.resize(size_t(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(&pixels[size_t(y) * width],
                        static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch,
                        size_t(width) * 4);
        return pixels;
    }

    std::unique_ptr<standin::SdlVideo> video_;
};

// The lit part of the window is the picture's rectangle for every way of
// scaling and filtering, and sharp pixels at a whole multiple are the
// picture's own colours, unblended.
TEST_P(ScaledDisplay, ThePictureIsDrawnInItsPlace) {
    // Columns of white and grey: every pixel lit, neighbours different.
    std::vector<uint16_t> frame(size_t(1024) * 768);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = i % 2 ? 0xFFFF : 0x8410;
    const int width = 2560, height = 1600;
    for (int scale : {standin::ScaleFit, standin::ScaleInteger, standin::ScaleStretch})
        for (int filter : {standin::FilterSmooth, standin::FilterSharp}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " filter " << filter);
            video_->setScaling(scale, filter);
            const std::vector<uint32_t> pixels = show(frame, width, height);
            ASSERT_FALSE(pixels.empty());
            int left = width, top = height, right = -1, bottom = -1, mixed = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint32_t rgb = pixels[size_t(y) * width + x] & 0xFFFFFF;
                    if (rgb == 0)
                        continue;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    mixed += rgb != 0xFFFFFF && rgb != 0x848284;
                }
            const PicturePlace place = PlacePicture(width, height, 1024, 768, scale);
            EXPECT_EQ(left, place.left);
            EXPECT_EQ(top, place.top);
            EXPECT_EQ(right + 1, place.left + place.width);
            EXPECT_EQ(bottom + 1, place.top + place.height);
            if (scale == standin::ScaleInteger && filter == standin::FilterSharp)
                EXPECT_EQ(mixed, 0);
            else
                EXPECT_GT(mixed, 0);
        }
}

// The mouse's motion is read in the picture's pixels: moving it across the
// picture as shown moves the crosshair across the game's screen.
TEST_P(ScaledDisplay, TheMouseMovesInThePicturesPixels) {
    std::vector<uint16_t> frame(size_t(1024) * 768, 0xFFFF);
    for (int scale : {standin::ScaleFit, standin::ScaleStretch}) {
        video_->setScaling(scale, standin::FilterSmooth);
        show(frame, 1920, 1080);
        const PicturePlace place = video_->picturePlace();
        int acrossX = 0, acrossY = 0;
        for (int i = 0; i < place.width; ++i) {
            int dx = 1, dy = 0;
            video_->toPicturePixels(&dx, &dy);
            acrossX += dx;
        }
        for (int i = 0; i < place.height; i += 3) {
            int dx = 0, dy = 3;
            video_->toPicturePixels(&dx, &dy);
            acrossY += dy;
        }
        EXPECT_EQ(acrossX, 1024) << "scale " << scale;
        EXPECT_EQ(acrossY, 768) << "scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawn, ScaledDisplay, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "SoftwareRenderer" : "OwnScaler";
                         });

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
