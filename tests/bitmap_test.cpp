// The bitmap loader: every BMP layout a paint program writes loads to the
// same RGB565 pixels, channels truncated; unreadable files give null.
#include "screen_support.h"

#include "support.h"

#include <bitmap_util.h>
#include <ddraw.h>

#include <standin/surface_access.h>

using namespace screens;

namespace {

// Colours whose conversion matters: pure green and the near greens that
// must become the same key colour, values just below and at a step of the
// 5- and 6-bit channels, and the extremes.
const std::vector<Rgb> testPalette = {
    {0, 255, 0},    {255, 255, 255}, {0, 252, 0},  {7, 3, 7},     {8, 4, 8},
    {0, 0, 0},      {255, 0, 0},     {0, 0, 255},  {123, 45, 67}, {200, 100, 50},
    {1, 2, 3},      {250, 251, 252}, {17, 34, 51}, {99, 198, 33}, {128, 128, 128},
    {64, 192, 255}, {0, 251, 0},     {3, 255, 3},  {248, 0, 248}, {9, 250, 6},
};

// A 13 x 7 picture (odd, so every row is padded) over the first `colours`
// entries of the palette: even rows in runs of four, odd rows all different.
IndexedPicture Pattern(int colours) {
    IndexedPicture picture;
    picture.width = 13;
    picture.height = 7;
    // Callers ask for 2, 16 or 20 colours. The palette has 20 entries, so a larger count would run
    // the end iterator past it.
    picture.palette.assign(testPalette.begin(), testPalette.begin() + colours);
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++) {
            // At y = 2, x = 5 gives 5 / 4 + 2 = 3, the same as x = 4, 6 and 7. At y = 1, x = 5
            // gives 16, which wraps to 0 with 16 colours and stays 16 with 20. Because 3 shares no
            // factor with 16 or 20, the 13 pixels of an odd row differ; with 2 colours they
            // alternate instead.
            int index = y % 2 == 0 ? x / 4 + y : x * 3 + y;
            picture.indices.push_back(static_cast<uint8_t>(index % colours));
        }
    return picture;
}

// One layout to load. The name labels a failure and also becomes the file name, which the loaded
// surface must report back; bits also decides how many palette colours the picture may use.
struct BmpCase {
    const char* name;
    int bits;
    BmpLayout layout;
};

const BmpCase bmpCases[] = {
    {"1bit", 1, BmpLayout::Plain},   {"4bit", 4, BmpLayout::Plain},
    {"4bitRle", 4, BmpLayout::Rle},  {"8bit", 8, BmpLayout::Plain},
    {"8bitRle", 8, BmpLayout::Rle},  {"8bitTopDown", 8, BmpLayout::TopDown},
    {"24bit", 24, BmpLayout::Plain}, {"24bitTopDown", 24, BmpLayout::TopDown},
    {"32bit", 32, BmpLayout::Plain}, {"32bitBitfields", 32, BmpLayout::Bitfields},
};

// Gives each test its own directory and DirectDraw object. Tests write a file under a bare name,
// load it through the object and release the surface they get.
class BitmapTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The directory is entered before a test body runs, because the tests write and load files
        // by relative name.
        dir.enter();
        ASSERT_EQ(DirectDrawCreate(NULL, &directDrawObject, NULL), DD_OK);
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp failed, and then the pointer may still be
        // null.
        if (directDrawObject)
            directDrawObject->Release();
        GameTest::TearDown();
    }

    // Zero for width and height stands for the picture's own size; the death test shows that a
    // different size is refused. The caller owns the surface and releases it.
    LPDIRECTDRAWSURFACE Load(const char* name) {
        return LoadBitmapSurface(directDrawObject, name, 0, 0);
    }

    TempDir dir;
    LPDIRECTDRAW directDrawObject = nullptr;
};

TEST_F(BitmapTest, EveryLayoutLoadsToTheSameTruncatedPixels) {
    for (const BmpCase& c : bmpCases) {
        SCOPED_TRACE(c.name);
        // A 1-bit pixel can index 2 colours and a 4-bit pixel 16; the deeper layouts have room for
        // the whole palette of 20.
        IndexedPicture picture = Pattern(c.bits == 1 ? 2 : c.bits == 4 ? 16 : 20);
        std::string file = std::string(c.name) + ".bmp";
        WriteFile(file, EncodeBmp(picture, c.bits, c.layout));

        LPDIRECTDRAWSURFACE surface = Load(file.c_str());
        // The assertion ends the test here, so a failed load is not dereferenced below.
        ASSERT_NE(surface, nullptr);
        standin::SurfacePixels pixels = standin::PixelsOf(surface);
        ASSERT_EQ(pixels.width, 13);
        ASSERT_EQ(pixels.height, 7);
        // Both sides count y from the top of the picture, so a loader that mixed up bottom-up and
        // top-down files would fail on the rows.
        for (int y = 0; y < 7; y++)
            for (int x = 0; x < 13; x++)
                ASSERT_EQ(pixels.at(x, y), Rgb565(picture.at(x, y))) << "at " << x << "," << y;
        EXPECT_EQ(standin::SurfaceName(surface), file);
        surface->Release();
    }
}

// 24-bit files are read without SDL's reader; the pixels must be found
// where the file header says, whatever the size of the info header, and a
// file SDL's reader refuses must be refused as well.
TEST_F(BitmapTest, TrueColourPixelsAreFoundWhereTheHeaderSays) {
    const IndexedPicture picture = Pattern(20);
    const std::vector<uint8_t> plain = EncodeBmp(picture, 24, BmpLayout::Plain);
    // Makes a copy of the plain file with count bytes put between its headers and its pixels. With
    // biggerHeader they become part of the info header, otherwise they are a gap that belongs to
    // nothing.
    auto withBytesAfterHeader = [&](size_t count, bool biggerHeader) {
        std::vector<uint8_t> bytes = plain;
        // 54 is the 14-byte file header plus the 40-byte info header, where the pixels of a plain
        // 24-bit file begin.
        bytes.insert(bytes.begin() + 54, count, 0xA5);
        // Bytes 10 to 13 hold the pixel offset, low byte first. Two bytes are enough here: the new
        // offsets are 54 + 68 = 122, 54 + 84 = 138 and 54 + 10 = 64.
        uint32_t offset = bytes[10] | bytes[11] << 8;
        offset += static_cast<uint32_t>(count);
        bytes[10] = offset & 0xFF;
        bytes[11] = offset >> 8 & 0xFF;
        if (biggerHeader) {
            // The zeros replace the 0xA5 filler, so the added header fields read as unset. In the
            // gap case the filler stays, and a loader that assumed offset 54 would show it as
            // wrong colours.
            std::fill(bytes.begin() + 54, bytes.begin() + 54 + static_cast<long>(count), 0);
            // Byte 14 is the low byte of the info header's size: 40 + 68 = 108 for the v4 header
            // and 40 + 84 = 124 for the v5 header, both small enough for one byte.
            bytes[14] = static_cast<uint8_t>(40 + count);
        }
        return bytes;
    };
    // A row is 13 * 3 = 39 bytes plus one of padding. Dropping the final byte loses no colour at
    // all, yet the file must still be refused.
    std::vector<uint8_t> lastPaddingMissing = plain;
    lastPaddingMissing.pop_back();

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"v4-header.bmp", withBytesAfterHeader(68, true), true},
        {"v5-header.bmp", withBytesAfterHeader(84, true), true},
        {"gap-before-pixels.bmp", withBytesAfterHeader(10, false), true},
        {"last-padding-missing.bmp", lastPaddingMissing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.bytes);
        LPDIRECTDRAWSURFACE surface = Load(c.name);
        ASSERT_EQ(surface != nullptr, c.loads);
        if (!surface)
            continue;
        standin::SurfacePixels pixels = standin::PixelsOf(surface);
        for (int y = 0; y < 7; y++)
            for (int x = 0; x < 13; x++)
                ASSERT_EQ(pixels.at(x, y), Rgb565(picture.at(x, y))) << "at " << x << "," << y;
        surface->Release();
    }
}

// Truncation drops the low 3, 2 and 3 bits of red, green and blue. Green 252 gives 252 >> 2 = 63,
// the same as 255, so both become 0x07E0, while 251 gives 62 and 0x07C0. {8, 4, 8} is one step in
// each channel: 0x0800 + 0x0020 + 0x0001 = 0x0821.
TEST_F(BitmapTest, NearGreensBecomeTheKeyColour) {
    // One pixel per colour, in a 24-bit file.
    const std::vector<std::pair<Rgb, uint16_t>> conversions = {
        {{0, 255, 0}, 0x07E0},     {{0, 252, 0}, 0x07E0}, {{3, 255, 7}, 0x07E0},
        {{0, 251, 0}, 0x07C0},     {{8, 4, 8}, 0x0821},   {{7, 3, 7}, 0x0000},
        {{255, 255, 255}, 0xFFFF},
    };
    IndexedPicture picture;
    picture.width = static_cast<int>(conversions.size());
    picture.height = 1;
    // Colour i becomes palette entry i and pixel i, so a failing pixel number points straight at
    // its row in the table.
    for (size_t i = 0; i < conversions.size(); i++) {
        picture.palette.push_back(conversions[i].first);
        picture.indices.push_back(static_cast<uint8_t>(i));
    }
    WriteFile("greens.bmp", EncodeBmp(picture, 24, BmpLayout::Plain));

    LPDIRECTDRAWSURFACE surface = Load("greens.bmp");
    ASSERT_NE(surface, nullptr);
    standin::SurfacePixels pixels = standin::PixelsOf(surface);
    for (size_t i = 0; i < conversions.size(); i++)
        EXPECT_EQ(pixels.at(static_cast<int>(i), 0), conversions[i].second) << "pixel " << i;
    surface->Release();
}

TEST_F(BitmapTest, UnreadableFilesGiveNullAndNoSurface) {
    std::vector<uint8_t> good = EncodeBmp(Pattern(20), 24, BmpLayout::Plain);
    std::vector<uint8_t> garbage(good.size(), 0x5A);
    // 14 bytes is the file header alone, with no info header after it.
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 14);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[0] = 'X';
    std::vector<uint8_t> zeroWidth = good;
    // Bytes 18 to 21 are the width field in the info header; the remaining bytes stay as in the
    // good file.
    zeroWidth[18] = zeroWidth[19] = zeroWidth[20] = zeroWidth[21] = 0;

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"empty.bmp", {}},
        {"garbage.bmp", garbage},
        {"header-only.bmp", headerOnly},
        {"truncated.bmp", truncated},
        {"wrong-magic.bmp", wrongMagic},
        {"zero-width.bmp", zeroWidth},
    };
    // Taken before the loads, so that the comparison at the end catches a surface created and then
    // left behind by a failed load.
    int before = standin::LiveSurfaceCount();
    for (const auto& [name, bytes] : files) {
        WriteFile(name, bytes);
        EXPECT_EQ(Load(name), nullptr) << name;
    }
    EXPECT_EQ(Load("no-such-file.bmp"), nullptr);
    EXPECT_EQ(Load("."), nullptr) << "a directory";
    EXPECT_EQ(standin::LiveSurfaceCount(), before);
}

using BitmapDeathTest = BitmapTest;

// EXPECT_DEATH runs the call in a child process and matches the text against its error output, so
// this process carries on. The picture is 13 x 7, and asking for 32 x 32 must end the program
// instead of scaling or returning null.
TEST_F(BitmapDeathTest, AnyOtherSizeThanThePicturesOwnIsRefused) {
    WriteFile("picture.bmp", EncodeBmp(Pattern(20), 24, BmpLayout::Plain));
    EXPECT_DEATH(LoadBitmapSurface(directDrawObject, "picture.bmp", 32, 32), "LoadBitmapSurface");
}

} // namespace
