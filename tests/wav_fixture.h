// Small RIFF WAVE files made by the tests: chunks put together byte by
// byte, so that a test can write any layout, well-formed or not, and a
// temporary working directory to write them into.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace wav {

inline std::string Le16(uint32_t value) {
    return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)};
}

inline std::string Le32(uint32_t value) {
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}

// A chunk: identifier, size (the contents' length unless given), contents
// and the pad byte after contents of odd length.
inline std::string Chunk(const std::string& id, const std::string& contents) {
    std::string chunk = id + Le32(static_cast<uint32_t>(contents.size())) + contents;
    if (contents.size() % 2)
        chunk += '\0';
    return chunk;
}

// A chunk header whose size field says `size`, followed by `contents`
// as they are (for size fields that do not match the contents).
inline std::string ChunkClaiming(const std::string& id, uint32_t size,
                                 const std::string& contents) {
    return id + Le32(size) + contents;
}

struct Format {
    uint16_t tag = 1; // PCM
    uint16_t channels = 1;
    uint32_t rate = 22050; // the rate of the game's sounds and of the output
    uint16_t bits = 16;
};

// The contents of a format chunk: the 16 bytes of plain PCM, or 18 with cbSize.
inline std::string FormatContents(const Format& format, bool withCbSize = false) {
    uint16_t blockAlign = static_cast<uint16_t>(format.channels * format.bits / 8);
    std::string contents = Le16(format.tag) + Le16(format.channels) + Le32(format.rate) +
                           Le32(format.rate * blockAlign) + Le16(blockAlign) + Le16(format.bits);
    if (withCbSize)
        contents += Le16(0);
    return contents;
}

inline std::string Pcm16(const std::vector<int16_t>& samples) {
    std::string bytes;
    for (int16_t sample : samples)
        bytes += Le16(static_cast<uint16_t>(sample));
    return bytes;
}

// A RIFF chunk of the given form type around `chunks`; its size field
// covers the form type and the chunks.
inline std::string Riff(const std::string& chunks, const std::string& formType = "WAVE") {
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + formType + chunks;
}

// A plain WAV file: format chunk, then data chunk.
inline std::string File(const Format& format, const std::string& samples) {
    return Riff(Chunk("fmt ", FormatContents(format)) + Chunk("data", samples));
}

// `frames` frames of 16-bit mono at 22.05 kHz, every sample `value`.
inline std::string Constant(int frames, int16_t value) {
    return File(Format{}, Pcm16(std::vector<int16_t>(static_cast<size_t>(frames), value)));
}

inline void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// A fresh temporary directory, the current one while it lives; removed
// with everything in it at the end.
class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/kastellon-sound-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        path_ = pattern;
        EXPECT_EQ(chdir(path_.c_str()), 0);
    }
    ~TempDir() {
        EXPECT_EQ(chdir("/"), 0);
        std::filesystem::remove_all(path_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The name the game gives sound file i.
inline std::string SoundName(int i) {
    return "sound" + std::to_string(i) + ".wav";
}

} // namespace wav
