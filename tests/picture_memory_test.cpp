// The memory a picture may take: all offscreen surfaces together stay within
// one budget, and a header that promises more than the file or the budget can
// give is refused before SDL takes memory for the picture.
#include "screen_support.h"

#include "support.h"

#include <bitmap_util.h>
#include <ddraw.h>

#include <standin/surface_access.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>

using namespace screens;

namespace {

void PutLe(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; i++)
        bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

// The headers of a BMP file with a 40-byte info header and `paletteColours`
// grey palette entries; the pixel data is the caller's to append.
std::vector<uint8_t> BmpHeaders(int32_t width, int32_t height, int bits, int compression,
                                int paletteColours) {
    std::vector<uint8_t> bytes(14 + 40 + 4 * paletteColours, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe(bytes, 10, static_cast<uint32_t>(bytes.size()), 4);
    PutLe(bytes, 14, 40, 4);
    PutLe(bytes, 18, static_cast<uint32_t>(width), 4);
    PutLe(bytes, 22, static_cast<uint32_t>(height), 4);
    PutLe(bytes, 26, 1, 2);
    PutLe(bytes, 28, static_cast<uint32_t>(bits), 2);
    PutLe(bytes, 30, static_cast<uint32_t>(compression), 4);
    PutLe(bytes, 46, static_cast<uint32_t>(paletteColours), 4);
    for (int i = 0; i < paletteColours; i++)
        std::memset(&bytes[54 + 4 * i], i, 3);
    return bytes;
}

std::vector<uint8_t> Finish(std::vector<uint8_t> bytes) {
    PutLe(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    return bytes;
}

// 1,080 bytes that declare a 4096 x 4096 picture: a 256-colour palette and
// one RLE8 code, "end of picture", which leaves every pixel at index 0.
std::vector<uint8_t> RleBomb() {
    std::vector<uint8_t> bytes = BmpHeaders(4096, 4096, 8, 1, 256);
    bytes.insert(bytes.end(), {0, 1});
    return Finish(bytes);
}

// A plain 4 x 2 picture of 24 bits, all grey.
std::vector<uint8_t> SmallPicture() {
    std::vector<uint8_t> bytes = BmpHeaders(4, 2, 24, 0, 0);
    bytes.resize(bytes.size() + 2 * 12, 0x40);
    return Finish(bytes);
}

// The largest single block SDL has been asked for while this lives.
class SdlAllocationWatch {
  public:
    SdlAllocationWatch() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        largest = 0;
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
    }
    ~SdlAllocationWatch() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    static size_t largest;

  private:
    static void* Malloc(size_t size) {
        largest = std::max(largest, size);
        return malloc_(size);
    }
    static void* Calloc(size_t count, size_t size) {
        largest = std::max(largest, count * size);
        return calloc_(count, size);
    }
    static void* Realloc(void* block, size_t size) {
        largest = std::max(largest, size);
        return realloc_(block, size);
    }
    static inline SDL_malloc_func malloc_;
    static inline SDL_calloc_func calloc_;
    static inline SDL_realloc_func realloc_;
    static inline SDL_free_func free_;
};
size_t SdlAllocationWatch::largest = 0;

class PictureMemoryTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        dir.enter();
        ASSERT_EQ(DirectDrawCreate(NULL, &directDrawObject, NULL), DD_OK);
        WriteFile("small.bmp", SmallPicture());
        WriteFile("bomb.bmp", RleBomb());
    }
    void TearDown() override {
        for (LPDIRECTDRAWSURFACE surface : held)
            surface->Release();
        if (directDrawObject)
            directDrawObject->Release();
        GameTest::TearDown();
    }

    LPDIRECTDRAWSURFACE Load(const char* name) {
        return LoadBitmapSurface(directDrawObject, name, 0, 0);
    }
    // Loads a picture and keeps it until the end of the test; true when it loaded.
    bool LoadAndKeep(const char* name) {
        LPDIRECTDRAWSURFACE surface = Load(name);
        if (surface)
            held.push_back(surface);
        return surface != nullptr;
    }
    // Makes offscreen surfaces of the given size until the budget refuses
    // one; returns how many were made.
    int FillBudget(int width, int height) {
        int made = 0;
        while (LPDIRECTDRAWSURFACE surface =
                   standin::CreateOffscreenSurface(directDrawObject, width, height)) {
            held.push_back(surface);
            made++;
        }
        return made;
    }

    TempDir dir;
    LPDIRECTDRAW directDrawObject = nullptr;
    std::vector<LPDIRECTDRAWSURFACE> held;
};

TEST_F(PictureMemoryTest, EveryPictureSetTheGameCouldUseFits) {
    // Every picture of the list, each as large as the screen.
    for (int i = 0; i < kPictureCount; i++) {
        LPDIRECTDRAWSURFACE surface = standin::CreateOffscreenSurface(directDrawObject, 1024, 768);
        ASSERT_NE(surface, nullptr) << i;
        held.push_back(surface);
    }
}

TEST_F(PictureMemoryTest, AFolderOfRleBombsTakesNoMoreThanTheBudget) {
    // Surfaces of 32 MiB each: a few fit, and then no more.
    const int fitting = FillBudget(4096, 4096);
    EXPECT_GE(fitting, 3);
    EXPECT_LE(fitting, 8);
    ASSERT_FALSE(LoadAndKeep("small.bmp")) << "the budget is spent";

    // Room for one: one bomb loads (as the all-black picture it describes),
    // the next is refused from its header alone, before SDL decodes it.
    held.back()->Release();
    held.pop_back();
    ASSERT_TRUE(LoadAndKeep("bomb.bmp"));
    EXPECT_EQ(standin::PixelsOf(held.back()).at(4095, 4095), 0);
    {
        SdlAllocationWatch watch;
        for (int i = 0; i < 50; i++)
            EXPECT_FALSE(LoadAndKeep("bomb.bmp"));
        EXPECT_LT(SdlAllocationWatch::largest, size_t{1} << 20);
    }

    // Memory given back is there for the next picture.
    held.back()->Release();
    held.pop_back();
    EXPECT_TRUE(LoadAndKeep("small.bmp"));
}

TEST_F(PictureMemoryTest, HeadersThatPromiseMoreThanTheFileAreRefusedBeforeDecoding) {
    // 32 bits, 4096 x 4096, pixel offset 0 (SDL then reads the rows right
    // after the headers), and 100 bytes of pixels: 154 bytes in all.
    std::vector<uint8_t> offsetZero = BmpHeaders(4096, 4096, 32, 0, 0);
    PutLe(offsetZero, 10, 0, 4);
    offsetZero.resize(154, 0x11);

    // The small picture with an info header size of 0xFFFFFFFF, which wraps
    // a 32-bit sum of the header's end to before its start.
    std::vector<uint8_t> headerWraps = SmallPicture();
    PutLe(headerWraps, 14, 0xFFFFFFFF, 4);

    // An uncompressed picture whose rows end beyond the file, with a pixel
    // offset of 0 and a 32-bit header size whose sum would wrap.
    std::vector<uint8_t> both = offsetZero;
    PutLe(both, 14, 0xFFFFFFF8, 4);

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"offset-zero.bmp", Finish(offsetZero)},
        {"header-size-wraps.bmp", headerWraps},
        {"offset-zero-header-wraps.bmp", Finish(both)},
    };
    for (const auto& [name, bytes] : files) {
        WriteFile(name, bytes);
        SdlAllocationWatch watch;
        EXPECT_FALSE(LoadAndKeep(name)) << name;
        EXPECT_LT(SdlAllocationWatch::largest, size_t{1} << 20) << name;
    }
    EXPECT_TRUE(LoadAndKeep("small.bmp")) << "the same picture with sound headers";
}

} // namespace
