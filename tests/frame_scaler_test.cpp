// The SDL device's own scaler: bilinear, even across the picture, a frame
// scaled row by row as it changes equals the same frame scaled whole, and
// every path (portable, SSE2, AVX2, AVX-512) gives the same pixels.
#include "standin/devices/sdl/frame_scaler.h"
#include <standin/pixel_convert.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using standin::FrameScaler;
using Path = standin::FrameScaler::Path;

uint8_t Red(uint32_t pixel) {
    return uint8_t(pixel >> 16);
}

// RGB565 with the given 5-bit red and 6-bit green.
uint16_t Pixel(int red5, int green6) {
    return uint16_t((red5 << 11) | (green6 << 5));
}

std::vector<uint32_t> ScaleWhole(const std::vector<uint16_t>& frame, int sw, int sh, int tw, int th,
                                 Path path = FrameScaler::Paths().back(), bool sharp = false) {
    FrameScaler scaler(path);
    scaler.resize(sw, sh, tw, th, sharp);
    std::vector<uint32_t> out(size_t(tw) * th, 0);
    scaler.scale(frame.data(), sw, out.data(), tw * 4);
    return out;
}

struct SizeCase {
    int tw, th;
};

class FrameScalerSizes : public ::testing::TestWithParam<SizeCase> {};

// Changing frames scaled one after another into the same target give what
// each frame gives scaled whole, and the band covers every row that differs.
TEST_P(FrameScalerSizes, ChangedRowsOnlyMatchAWholeScale) {
    const int sw = 64, sh = 48;
    const int tw = GetParam().tw, th = GetParam().th;
    std::mt19937 random(7);
    std::vector<uint16_t> frame(size_t(sw) * sh);
    for (auto& p : frame)
        p = uint16_t(random());
    FrameScaler scaler;
    scaler.resize(sw, sh, tw, th);
    std::vector<uint32_t> target(size_t(tw) * th, 0);
    FrameScaler::Band first = scaler.scale(frame.data(), sw, target.data(), tw * 4);
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(first.bottom, th);

    // The same frame again writes nothing.
    EXPECT_TRUE(scaler.scale(frame.data(), sw, target.data(), tw * 4).empty());

    for (int change : {0, 17, sh - 1}) {
        std::vector<uint32_t> before = target;
        for (int x = 5; x < 20; ++x)
            frame[size_t(change) * sw + x] ^= 0xFFFF;
        FrameScaler::Band band = scaler.scale(frame.data(), sw, target.data(), tw * 4);
        ASSERT_EQ(target, ScaleWhole(frame, sw, sh, tw, th)) << "after a change in row " << change;
        ASSERT_FALSE(band.empty());
        EXPECT_LT(band.bottom - band.top, th / 4) << "only the rows near row " << change;
        for (int y = 0; y < th; ++y) {
            if (y >= band.top && y < band.bottom)
                continue;
            for (int x = 0; x < tw; ++x)
                ASSERT_EQ(target[size_t(y) * tw + x], before[size_t(y) * tw + x]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FrameScalerSizes,
                         ::testing::Values(SizeCase{64, 48},   // 1:1
                                           SizeCase{90, 67},   // as 1024 x 768 to 1440 x 1080
                                           SizeCase{128, 96},  // twice
                                           SizeCase{50, 37})); // smaller

TEST(FrameScalerTest, OneToOneIsTheFrameWidened) {
    const int sw = 33, sh = 5;
    std::vector<uint16_t> frame(size_t(sw) * sh);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint16_t(i * 2654435761u);
    std::vector<uint32_t> expected(frame.size());
    standin::ExpandToXrgb8888(frame.data(), expected.data(), int(frame.size()));
    EXPECT_EQ(ScaleWhole(frame, sw, sh, sw, sh), expected);
}

// A ramp of red stretched by a non-integer factor rises evenly: no column is
// repeated as nearest-neighbour scaling repeats every second or third one,
// and each step stays close to the mean step.
TEST(FrameScalerTest, ANonIntegerStretchIsEven) {
    const int sw = 32, sh = 2, tw = 45, th = 3;
    std::vector<uint16_t> frame(size_t(sw) * sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            frame[size_t(y) * sw + x] = Pixel(x, 0);
    std::vector<uint32_t> out = ScaleWhole(frame, sw, sh, tw, th);
    for (int y = 0; y < th; ++y) {
        const uint32_t* row = &out[size_t(y) * tw];
        EXPECT_EQ(Red(row[0]), 0);
        EXPECT_EQ(Red(row[tw - 1]), 255);
        double mean = 255.0 / (tw - 1);
        for (int x = 2; x < tw - 2; ++x) {
            int step = Red(row[x]) - Red(row[x - 1]);
            EXPECT_GT(step, 0) << "column " << x;
            EXPECT_LE(std::abs(step - mean), mean * 0.6) << "column " << x;
        }
    }
}

TEST(FrameScalerTest, ASingleColourStaysThatColour) {
    std::vector<uint16_t> frame(64 * 48, Pixel(31, 40));
    std::vector<uint32_t> expected(1);
    standin::ExpandToXrgb8888(frame.data(), expected.data(), 1);
    for (uint32_t pixel : ScaleWhole(frame, 64, 48, 90, 67))
        ASSERT_EQ(pixel, expected[0]);
}

// A target that lost its picture takes the whole frame again after
// invalidate(), although the frame did not change.
TEST(FrameScalerTest, InvalidateRedrawsTheWholeTarget) {
    std::vector<uint16_t> frame(16 * 12, Pixel(10, 10));
    FrameScaler scaler;
    scaler.resize(16, 12, 24, 18);
    std::vector<uint32_t> target(24 * 18, 0);
    scaler.scale(frame.data(), 16, target.data(), 24 * 4);
    std::fill(target.begin(), target.end(), 0);
    scaler.invalidate();
    FrameScaler::Band band = scaler.scale(frame.data(), 16, target.data(), 24 * 4);
    EXPECT_EQ(band.top, 0);
    EXPECT_EQ(band.bottom, 18);
    EXPECT_EQ(target, ScaleWhole(frame, 16, 12, 24, 18));
}

// A black and a white pixel stretched to four: the outer two take their
// source pixel, the inner two lie a quarter and three quarters of the way
// (rounded to the nearest level), on every path.
TEST(FrameScalerTest, TwoPixelsStretchedToFourMeetHalfWay) {
    const std::vector<uint16_t> frame{0x0000, 0xFFFF};
    for (Path path : FrameScaler::Paths()) {
        std::vector<uint32_t> out = ScaleWhole(frame, 2, 1, 4, 1, path);
        EXPECT_EQ(out, (std::vector<uint32_t>{0xFF000000, 0xFF404040, 0xFFBFBFBF, 0xFFFFFFFF}))
            << FrameScaler::PathName(path);
    }
}

// Every path gives the portable path's pixels, whole and after changes, at
// sizes that exercise the vector loops' ends (widths not a multiple of the
// vector's, targets narrower than one vector, shrinking, the game's own
// 1024 x 768 into 1440 x 1080). The frames hold random pixels and stripes
// of black and white, the largest steps between neighbours.
TEST(FrameScalerTest, EveryPathGivesThePortablePixels) {
    struct Case {
        int sw, sh, tw, th;
    };
    const Case cases[] = {{64, 48, 90, 67}, {61, 7, 203, 20},       {5, 3, 7, 4},
                          {64, 48, 50, 37}, {64, 48, 64, 48},       {40, 30, 41, 30},
                          {37, 11, 37, 29}, {1024, 768, 1440, 1080}};
    for (const Case& c : cases)
        for (bool sharp : {false, true}) {
            std::mt19937 random(11);
            std::vector<uint16_t> frame(size_t(c.sw) * c.sh);
            for (int y = 0; y < c.sh; ++y)
                for (int x = 0; x < c.sw; ++x)
                    frame[size_t(y) * c.sw + x] =
                        y % 3 == 1 ? uint16_t((x + y) % 2 ? 0xFFFF : 0) : uint16_t(random());
            const std::vector<uint32_t> expected =
                ScaleWhole(frame, c.sw, c.sh, c.tw, c.th, Path::Portable, sharp);
            std::vector<uint16_t> changed = frame;
            for (int x = 0; x < c.sw; ++x)
                changed[size_t(c.sh / 2) * c.sw + x] = uint16_t(random());
            const std::vector<uint32_t> expectedChanged =
                ScaleWhole(changed, c.sw, c.sh, c.tw, c.th, Path::Portable, sharp);
            for (Path path : FrameScaler::Paths()) {
                SCOPED_TRACE(testing::Message()
                             << FrameScaler::PathName(path) << " " << c.sw << "x" << c.sh << " to "
                             << c.tw << "x" << c.th << (sharp ? " sharp" : " smooth"));
                FrameScaler scaler(path);
                scaler.resize(c.sw, c.sh, c.tw, c.th, sharp);
                std::vector<uint32_t> target(size_t(c.tw) * c.th, 0);
                scaler.scale(frame.data(), c.sw, target.data(), c.tw * 4);
                ASSERT_EQ(target, expected);
                scaler.scale(changed.data(), c.sw, target.data(), c.tw * 4);
                ASSERT_EQ(target, expectedChanged);
            }
        }
}

// Sharp pixels: a target pixel whose whole width (and height) lies within
// one source pixel is that pixel's colour exactly; only one that straddles
// the edge of two is blended. At a whole multiple nothing is blended at all.
TEST(FrameScalerTest, SharpPixelsAreBlendedOnlyWhereTheyMeet) {
    struct Case {
        int sw, sh, tw, th;
    };
    const Case cases[] = {{32, 8, 45, 11},  // as 1024 x 768 to 1440 x 1080
                          {32, 8, 64, 16},  // twice
                          {32, 8, 80, 20},  // two and a half times
                          {16, 4, 100, 25}, // between six and seven times
                          {32, 8, 96, 8}};  // three times across, once down
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.tw << "x" << c.th);
        // Columns of black and white, and every row another shade of red
        // on white ones, so that neighbours across and down differ.
        std::vector<uint16_t> frame(size_t(c.sw) * c.sh);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x)
                frame[size_t(y) * c.sw + x] = x % 2 ? Pixel(y * 3, 0) : Pixel(31, 63);
        std::vector<uint32_t> source(frame.size());
        standin::ExpandToXrgb8888(frame.data(), source.data(), int(frame.size()));
        const std::vector<uint32_t> target =
            ScaleWhole(frame, c.sw, c.sh, c.tw, c.th, FrameScaler::Paths().back(), true);
        const bool whole = c.tw % c.sw == 0 && c.th % c.sh == 0;
        int blended = 0;
        for (int y = 0; y < c.th; ++y)
            for (int x = 0; x < c.tw; ++x) {
                // The source pixels the target pixel's square covers.
                const int left = x * c.sw / c.tw, right = ((x + 1) * c.sw - 1) / c.tw;
                const int top = y * c.sh / c.th, bottom = ((y + 1) * c.sh - 1) / c.th;
                const uint32_t at = target[size_t(y) * c.tw + x];
                if (left == right && top == bottom)
                    ASSERT_EQ(at, source[size_t(top) * c.sw + left]) << x << "," << y;
                else if (at != source[size_t(top) * c.sw + left])
                    ++blended;
            }
        if (whole)
            EXPECT_EQ(blended, 0);
        else
            EXPECT_GT(blended, 0);
    }
}

} // namespace
