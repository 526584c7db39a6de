// Writes the seed corpora of the fuzz targets: the pictures and sounds the
// tests' own fixture writers make, in every layout they know, well-formed
// and damaged.
//   fuzz_seeds DIR   writes DIR/bitmap/*.bmp and DIR/wav/*.wav
#include "tests/screen_support.h"
#include "tests/wav_fixture.h"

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
