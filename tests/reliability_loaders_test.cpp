// What a damaged or hostile data file may cost: a picture header cannot make
// the loader take memory for a picture larger than any the game could use,
// or for rows the file does not hold, and sound files whose data chunks claim
// far more than they hold cannot make the sound buffers together take more
// than their limit: the loading stops at the first that does not fit.
#include "screen_support.h"
#include "sound_support.h"

#include <bitmap_util.h>
#include <ddraw.h>

#include <standin/surface_access.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using screens::BmpLayout;
using screens::EncodeBmp;
using screens::IndexedPicture;

IndexedPicture Plain(int width, int height) {
    IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.palette = {{10, 200, 30}, screens::pureGreen};
    picture.indices.assign(static_cast<size_t>(width) * height, 0);
    return picture;
}

// A header of the given size whose pixels are not in the file.
std::vector<uint8_t> HeaderOnly(int32_t width, int32_t height, uint32_t compression) {
    std::vector<uint8_t> file = EncodeBmp(Plain(1, 1), 8, BmpLayout::Plain);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    put32(30, compression);
    return file;
}

struct PictureCase {
    const char* name;
    std::vector<uint8_t> file;
    int width; // 0: refused
    int height;
};

class ReliabilityLoadersTest : public SoundGameTest {};

TEST_F(ReliabilityLoadersTest, PicturesLoadUpToTheSizeLimitsAndNoFurther) {
    LPDIRECTDRAW directDrawObject = NULL;
    ASSERT_EQ(DirectDrawCreate(NULL, &directDrawObject, NULL), DD_OK);
    std::vector<uint8_t> cut = EncodeBmp(Plain(40, 30), 24, BmpLayout::Plain);
    cut.resize(cut.size() - 40 * 3); // the last row stored, the top one, is missing

    const PictureCase cases[] = {
        // Run-length coding keeps large pictures of one colour small.
        {"largest area", EncodeBmp(Plain(4096, 4096), 8, BmpLayout::Rle), 4096, 4096},
        {"longest side", EncodeBmp(Plain(16384, 1), 8, BmpLayout::Rle), 16384, 1},
        {"area beyond the limit", EncodeBmp(Plain(4097, 4096), 8, BmpLayout::Rle), 0, 0},
        {"side beyond the limit", EncodeBmp(Plain(16385, 1), 8, BmpLayout::Rle), 0, 0},
        {"enormous header, uncompressed", HeaderOnly(60000, 60000, 0), 0, 0},
        {"enormous header, run-length", HeaderOnly(60000, 60000, 1), 0, 0},
        {"negative width", HeaderOnly(-256, 16, 0), 0, 0},
        {"uncompressed rows missing", HeaderOnly(2000, 2000, 0), 0, 0},
        {"last row cut off", cut, 0, 0},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        screens::WriteFile("picture.bmp", c.file);
        LPDIRECTDRAWSURFACE surface = LoadBitmapSurface(directDrawObject, "picture.bmp", 0, 0);
        standin::SurfacePixels pixels = standin::PixelsOf(surface);
        EXPECT_EQ(pixels.width, c.width);
        EXPECT_EQ(pixels.height, c.height);
        if (surface != NULL) {
            EXPECT_EQ(pixels.at(c.width - 1, c.height - 1), screens::Rgb565({10, 200, 30}));
            surface->Release();
        }
    }
    directDrawObject->Release();
    EXPECT_EQ(standin::LiveSurfaceCount(), 0);
}

// Each file holds a few samples but claims 48 MB of 16-bit stereo at the
// output rate: twice that once mixed. Two fit in the sound buffers' limit, the third does not.
TEST_F(ReliabilityLoadersTest, SoundsThatClaimTooMuchStopTheLoadingWhereTheLimitIsReached) {
    const std::string fmt = wav::Chunk("fmt ", wav::FormatContents(wav::Format{1, 2, 22050, 16}));
    const std::string file =
        wav::Riff(fmt + wav::ChunkClaiming("data", 48u << 20, wav::Pcm16({1, 2, 3, 4})));
    for (int i = 0; i < soundCount; i++)
        wav::Write(wav::SoundName(i), file);

    StartUp();

    EXPECT_EQ(Boxes(), std::vector<std::string>{"DSound Fehler: CreateSoundBuffer()"});
    EXPECT_NE(soundBuffers[soundHover], nullptr);
    EXPECT_NE(soundBuffers[soundBackground], nullptr);
    for (int i = soundMeerkatHit; i < soundCount; i++)
        EXPECT_EQ(soundBuffers[i], nullptr) << i;

    // Releasing makes room again.
    xxxDSound_Release();
    xxxDSound_Init(hwnd);
    EXPECT_NE(soundBuffers[soundBackground], nullptr);
    EXPECT_EQ(soundBuffers[soundMeerkatHit], nullptr);
}

} // namespace
