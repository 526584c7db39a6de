// Writes the seed corpora of the fuzz targets: the pictures and sounds the
// tests' own fixture writers make, in every layout they know, well-formed
// and damaged.
//   fuzz_seeds DIR   writes DIR/bitmap/*.bmp and DIR/wav/*.wav
#include "tests/screen_support.h"
#include "tests/wav_fixture.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Save(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string Bytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A picture of `width` x `height` in four colours with a pure green corner.
screens::IndexedPicture Picture(int width, int height) {
    screens::IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.palette = {{200, 40, 10}, screens::pureGreen, {10, 20, 240}, {255, 255, 255}};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            picture.indices.push_back(
                static_cast<uint8_t>(x >= width / 2 && y >= height / 2 ? 1 : (x + 2 * y) % 4));
    return picture;
}

// ---- Layouts the tests' writer does not make ----

void Put(std::string& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; i++)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
}

// A BMP file with an info header of `infoSize` bytes (12: the old core
// header; 40, 52, 56, 108 or 124: the Windows headers, whose colour masks
// sit inside the header from 52 on and after it with 40 and compression 3),
// then the palette (3 bytes an entry with the core header, else 4) and the
// pixel data as given.
std::string Bmp(uint32_t infoSize, int32_t width, int32_t height, int bits, uint32_t compression,
                const std::vector<uint32_t>& palette, const std::vector<uint32_t>& masks,
                const std::string& pixels) {
    std::string info;
    if (infoSize == 12) {
        Put(info, 12, 4);
        Put(info, static_cast<uint32_t>(width), 2);
        Put(info, static_cast<uint32_t>(height), 2);
        Put(info, 1, 2);
        Put(info, static_cast<uint32_t>(bits), 2);
    } else {
        Put(info, infoSize, 4);
        Put(info, static_cast<uint32_t>(width), 4);
        Put(info, static_cast<uint32_t>(height), 4);
        Put(info, 1, 2);
        Put(info, static_cast<uint32_t>(bits), 2);
        Put(info, compression, 4);
        Put(info, static_cast<uint32_t>(pixels.size()), 4);
        Put(info, 2835, 4);
        Put(info, 2835, 4);
        Put(info, static_cast<uint32_t>(palette.size()), 4);
        Put(info, 0, 4);
        for (size_t i = 0; infoSize > 40 && i < 4; i++)
            Put(info, i < masks.size() ? masks[i] : 0, 4);
        if (infoSize >= 108)
            Put(info, 0x73524742, 4); // "sRGB"
        info.resize(infoSize, '\0');
        if (infoSize == 40)
            for (uint32_t mask : masks)
                Put(info, mask, 4);
    }
    for (uint32_t colour : palette)
        Put(info, colour, infoSize == 12 ? 3 : 4);
    std::string file = "BM";
    Put(file, static_cast<uint32_t>(14 + info.size() + pixels.size()), 4);
    Put(file, 0, 4);
    Put(file, static_cast<uint32_t>(14 + info.size()), 4);
    return file + info + pixels;
}

// Rows of `width` pixels of `bytesPerPixel` each from `pixel(x, y)`, padded to four bytes.
template <class Pixel> std::string Rows(int width, int height, int bytesPerPixel, Pixel pixel) {
    std::string rows;
    for (int y = 0; y < height; y++) {
        size_t start = rows.size();
        for (int x = 0; x < width; x++)
            Put(rows, pixel(x, y), bytesPerPixel);
        while ((rows.size() - start) % 4)
            rows.push_back('\0');
    }
    return rows;
}

void WriteMoreLayouts(const std::filesystem::path& dir) {
    const std::vector<uint32_t> grey4 = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF};
    const std::vector<uint32_t> none;
    auto gradient = [](int x, int y) { return static_cast<uint32_t>(x * 37 + y * 91); };
    // 16 bits: 5-5-5 without masks, and 5-6-5, 5-5-5 and 4-4-4-4 with them.
    Save(dir / "16_plain_9x4.bmp", Bmp(40, 9, 4, 16, 0, none, none, Rows(9, 4, 2, gradient)));
    Save(dir / "16_565_9x4.bmp",
         Bmp(40, 9, 4, 16, 3, none, {0xF800, 0x07E0, 0x001F}, Rows(9, 4, 2, gradient)));
    Save(dir / "16_555_top_9x4.bmp",
         Bmp(40, 9, -4, 16, 3, none, {0x7C00, 0x03E0, 0x001F}, Rows(9, 4, 2, gradient)));
    Save(dir / "16_4444_v4_5x3.bmp",
         Bmp(108, 5, 3, 16, 3, none, {0x0F00, 0x00F0, 0x000F, 0xF000}, Rows(5, 3, 2, gradient)));
    Save(dir / "16_565_v3_5x3.bmp",
         Bmp(56, 5, 3, 16, 3, none, {0xF800, 0x07E0, 0x001F}, Rows(5, 3, 2, gradient)));
    // 32 bits: masks in other orders, with alpha, in the larger headers.
    auto colour = [](int x, int y) {
        return 0x80000000u | static_cast<uint32_t>(x * 0x10203 + y * 0x30201);
    };
    Save(dir / "32_rgba_v5_6x3.bmp",
         Bmp(124, 6, 3, 32, 3, none, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
             Rows(6, 3, 4, colour)));
    Save(dir / "32_argb_v4_top_6x3.bmp",
         Bmp(108, 6, -3, 32, 3, none, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
             Rows(6, 3, 4, colour)));
    // Refused by SDL, which knows no format of 10 bits a channel.
    Save(dir / "32_10bit_masks_6x3.bmp",
         Bmp(40, 6, 3, 32, 3, none, {0x3FF00000, 0x000FFC00, 0x000003FF}, Rows(6, 3, 4, colour)));
    Save(dir / "24_v5_5x3.bmp", Bmp(124, 5, 3, 24, 0, none, none, Rows(5, 3, 3, colour)));
    // The old core header: 16-bit sizes, 3-byte palette entries.
    Save(dir / "core_8_5x3.bmp", Bmp(12, 5, 3, 8, 0, grey4, none,
                                     Rows(5, 3, 1, [](int x, int y) { return (x + y) % 4u; })));
    Save(dir / "core_24_5x3.bmp", Bmp(12, 5, 3, 24, 0, none, none, Rows(5, 3, 3, colour)));
    // Palettes: top-down 1 and 4 bits, a palette shorter than the indices reach.
    Save(dir / "1_top_17x3.bmp", Bmp(40, 17, -3, 1, 0, {0x000000, 0xFFFFFF}, none,
                                     Rows(3, 3, 1, [](int x, int y) { return 0xA5u >> (x + y); })));
    Save(dir / "4_top_7x3.bmp", Bmp(40, 7, -3, 4, 0, grey4, none, Rows(4, 3, 1, [](int x, int y) {
                                        return 0x12u + 0x11u * ((x + y) % 2);
                                    })));
    Save(dir / "8_four_colours_6x2.bmp",
         Bmp(40, 6, 2, 8, 0, grey4, none, Rows(6, 2, 1, [](int x, int) { return x % 4u; })));
    // Refused by SDL: an index beyond the palette.
    Save(dir / "8_beyond_palette_6x2.bmp",
         Bmp(40, 6, 2, 8, 0, grey4, none, Rows(6, 2, 1, [](int x, int) { return x * 50u; })));
    // RLE with every code: runs, absolute blocks, end of line, a delta, end of picture.
    const std::string rle8 = std::string("\x03\x01\x00\x03\x02\x03\x01\x00", 8) +
                             std::string("\x00\x00\x00\x02\x02\x01\x02\x03\x00\x01", 10);
    Save(dir / "8rle_codes_8x4.bmp", Bmp(40, 8, 4, 8, 1, grey4, none, rle8));
    const std::string rle4 = std::string("\x05\x12\x00\x05\x12\x30\x00\x00\x00\x00", 10) +
                             std::string("\x00\x02\x01\x01\x04\x33\x00\x01", 8);
    Save(dir / "4rle_codes_10x4.bmp", Bmp(40, 10, 4, 4, 2, grey4, none, rle4));
}

void WritePictures(const std::filesystem::path& dir) {
    using screens::BmpLayout;
    struct Layout {
        int bits;
        BmpLayout layout;
        const char* name;
    };
    const Layout layouts[] = {
        {1, BmpLayout::Plain, "1"},   {4, BmpLayout::Plain, "4"},
        {4, BmpLayout::Rle, "4rle"},  {8, BmpLayout::Plain, "8"},
        {8, BmpLayout::Rle, "8rle"},  {8, BmpLayout::TopDown, "8top"},
        {24, BmpLayout::Plain, "24"}, {24, BmpLayout::TopDown, "24top"},
        {32, BmpLayout::Plain, "32"}, {32, BmpLayout::Bitfields, "32fields"},
    };
    const int sizes[][2] = {{1, 1}, {7, 3}, {16, 16}, {33, 5}};
    for (const Layout& layout : layouts) {
        for (const auto& size : sizes) {
            // The 1-bit layout holds two colours only.
            screens::IndexedPicture picture = Picture(size[0], size[1]);
            if (layout.bits == 1)
                for (uint8_t& index : picture.indices)
                    index &= 1;
            std::string bytes = Bytes(screens::EncodeBmp(picture, layout.bits, layout.layout));
            std::string stem = std::string(layout.name) + "_" + std::to_string(size[0]) + "x" +
                               std::to_string(size[1]);
            Save(dir / (stem + ".bmp"), bytes);
            if (size[0] == 16)
                Save(dir / (stem + "_cut.bmp"), bytes.substr(0, bytes.size() * 2 / 3));
        }
    }
    WriteMoreLayouts(dir);
    // The tests' catalogue pictures, as the game loads them.
    for (int i : {0, 14, 44, 45})
        Save(dir / ("catalogue" + std::to_string(i) + ".bmp"),
             Bytes(screens::EncodeBmp(screens::TestPicture(i), 24, BmpLayout::Plain)));
}

void WriteSounds(const std::filesystem::path& dir) {
    using namespace wav;
    const std::string samples = Pcm16({0, 1200, -1200, 3000, -3000, 0, 17, -17});
    const std::string fmt = Chunk("fmt ", FormatContents(Format{}));
    const std::string data = Chunk("data", samples);
    struct Seed {
        const char* name;
        std::string bytes;
    };
    const Seed seeds[] = {
        {"plain", File(Format{}, samples)},
        {"tone", Bytes(screens::EncodeWav(20, 440.0))},
        {"constant", Constant(64, 1000)},
        {"stereo8", File(Format{1, 2, 22050, 8}, std::string(40, '\x90'))},
        {"mono8_low_rate", File(Format{1, 1, 8000, 8}, std::string(33, '\x70'))},
        {"fmt18", Riff(Chunk("fmt ", FormatContents(Format{}, true)) + data)},
        {"data_first", Riff(data + fmt)},
        {"list_between", Riff(fmt + Chunk("LIST", "INFO" + Chunk("ISFT", "abc")) + data)},
        {"odd_chunk", Riff(Chunk("junk", "abc") + fmt + data)},
        {"data_overclaims", Riff(fmt + ChunkClaiming("data", 4000, samples))},
        {"riff_overclaims", "RIFF" + Le32(100000) + "WAVE" + fmt + data},
        {"not_wave", Riff(fmt + data, "AVI ")},
        {"no_data", Riff(fmt)},
        {"no_fmt", Riff(data)},
        {"short_fmt", Riff(Chunk("fmt ", "\x01\x00\x01\x00") + data)},
        {"float", File(Format{3, 1, 44100, 32}, std::string(32, '\0'))},
        {"empty_data", Riff(fmt + Chunk("data", ""))},
    };
    for (const Seed& seed : seeds)
        Save(dir / (std::string(seed.name) + ".wav"), seed.bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::filesystem::create_directories(root / "bitmap");
    std::filesystem::create_directories(root / "wav");
    WritePictures(root / "bitmap");
    WriteSounds(root / "wav");
    return 0;
}
