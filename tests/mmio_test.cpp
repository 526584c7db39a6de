// The multimedia file functions: four-character codes, chunk searches in
// RIFF files of many layouts, reads and seeks.
#include "wav_fixture.h"

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

using wav::Chunk;
using wav::ChunkClaiming;
using wav::Le32;
using wav::Riff;

// Takes the lowest byte first, the order in which a four-character code lies in a file: 0x45564157
// gives 0x57, 0x41, 0x56, 0x45, which reads "WAVE". Comparing text instead of numbers makes a
// failed check readable.
std::string CodeText(FOURCC code) {
    return std::string{char(code & 0xFF), char((code >> 8) & 0xFF), char((code >> 16) & 0xFF),
                       char(code >> 24)};
}

TEST(MmioTest, StringToFourccPadsWithBlanks) {
    // With flags 0 the case of the letters is kept, so "fmt" gains one blank and stays lower case.
    // Text longer than four characters is cut, and empty text gives four blanks.
    const std::pair<const char*, const char*> cases[] = {
        {"WAVE", "WAVE"}, {"fmt", "fmt "}, {"data", "data"},
        {"ab", "ab  "},   {"", "    "},    {"LISTING", "LIST"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CodeText(mmioStringToFOURCCA(text, 0)), expected) << text;
}

// The size, offset and contents are compared only when the chunk is found, so cases that expect a
// failure stop after the two flags. When riffFound is false, chunkFound is not looked at either.
struct DescendCase {
    const char* name;
    std::string file;
    bool riffFound;
    bool chunkFound;
    DWORD size = 0;
    DWORD dataOffset = 0;
    // The read asks for 16 bytes and does not stop at the chunk's end, so this can run on into the
    // next chunk, up to those 16 bytes.
    std::string contents = ""; // what a read at the found chunk returns
};

TEST(MmioTest, DescendFindsTheRiffFormAndAChunkInsideIt) {
    // Offsets count from the start of the file: 12 bytes of RIFF header and form type, then 8 for
    // each chunk header. With the format first, data begins at 12 + 8 + 16 + 8 = 44; after the
    // three-byte chunk it begins at 12 + 8 + 3 + 1 + 8 = 32, the 1 being the pad byte. The huge
    // chunk's data starts at 20, and 20 + 0xFFFFFFF0 wraps to 4 in 32 bits, so a search adding
    // that way would jump back into the file instead of ending.
    const DescendCase cases[] = {
        {"data after the format", Riff(Chunk("fmt ", std::string(16, 'f')) + Chunk("data", "abcd")),
         true, true, 4, 44, "abcd"},
        {"data first", Riff(Chunk("data", "abcd") + Chunk("fmt ", std::string(16, 'f'))), true,
         true, 4, 20, "abcdfmt " + Le32(16) + "ffff"},
        {"odd chunk before it is padded", Riff(Chunk("junk", "xyz") + Chunk("data", "abcd")), true,
         true, 4, 32, "abcd"},
        {"a LIST is skipped whole, with the data inside it",
         Riff(Chunk("LIST", "INFO" + Chunk("data", "no!!")) + Chunk("data", "abcd")), true, true, 4,
         44, "abcd"},
        {"the RIFF after another chunk", Chunk("junk", "1234") + Riff(Chunk("data", "abcd")), true,
         true, 4, 32, "abcd"},
        {"a size beyond the file's end", Riff(ChunkClaiming("data", 1000, "abcd")), true, true,
         1000, 20, "abcd"},
        {"a chunk after the RIFF's end", Riff(Chunk("fmt ", "1234")) + Chunk("data", "late"), true,
         false},
        {"a huge chunk before it",
         Riff(ChunkClaiming("junk", 0xFFFFFFF0u, "") + Chunk("data", "abcd")), true, false},
        {"an empty RIFF", Riff(""), true, false},
        {"a data chunk cut in its header", Riff("data" + std::string("\x04\x00", 2)), true, false},
        {"another form type", Riff(Chunk("data", "abcd"), "AVI "), false, false},
        {"no RIFF at all", "just some text, not a RIFF file", false, false},
        {"cut in the form type", "RIFF" + Le32(100) + "WA", false, false},
        {"an empty file", "", false, false},
    };
    wav::TempDir dir;
    for (const DescendCase& c : cases) {
        SCOPED_TRACE(c.name);
        wav::Write("case.wav", c.file);
        HMMIO file = mmioOpenA((LPSTR) "case.wav", NULL, MMIO_READ);
        ASSERT_NE(file, nullptr);
        MMCKINFO riff = {}, chunk = {};
        // The search reads the wanted form type from fccType here and the wanted chunk from ckid
        // below, so both must be set before the calls that fill in the rest.
        riff.fccType = mmioStringToFOURCCA("WAVE", 0);
        chunk.ckid = mmioStringToFOURCCA("data", 0);
        MMRESULT riffResult = mmioDescend(file, &riff, NULL, MMIO_FINDRIFF);
        EXPECT_EQ(riffResult == MMSYSERR_NOERROR, c.riffFound);
        if (riffResult == MMSYSERR_NOERROR) {
            EXPECT_EQ(CodeText(riff.ckid), "RIFF");
            EXPECT_EQ(CodeText(riff.fccType), "WAVE");
            // Passing the RIFF as parent limits the search to its extent, which is why a data
            // chunk behind its end stays unfound. The search starts where the first descend left
            // the file, at the first inner chunk.
            MMRESULT chunkResult = mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK);
            EXPECT_EQ(chunkResult, c.chunkFound ? MMSYSERR_NOERROR : MMIOERR_CHUNKNOTFOUND);
            if (chunkResult == MMSYSERR_NOERROR) {
                EXPECT_EQ(CodeText(chunk.ckid), "data");
                // This is the size the header claims, not the bytes present: the case claiming
                // 1000 reports 1000, though the read below gets only 4.
                EXPECT_EQ(chunk.cksize, c.size);
                EXPECT_EQ(chunk.dwDataOffset, c.dataOffset);
                char read[16] = {};
                EXPECT_EQ(mmioRead(file, read, 16), LONG(c.contents.size()));
                // Built with an explicit length because the contents may hold zero bytes, as the
                // size field from Le32(16) does.
                EXPECT_EQ(std::string(read, c.contents.size()), c.contents);
            }
        } else {
            // An empty, cut or foreign file gives the same code as a missing chunk, not a read
            // error.
            EXPECT_EQ(riffResult, MMIOERR_CHUNKNOTFOUND);
        }
        mmioClose(file, 0);
    }
}

TEST(MmioTest, DescendIntoRiffStandsPastTheFormType) {
    wav::TempDir dir;
    wav::Write("a.wav", Riff(Chunk("data", "abcd")));
    HMMIO file = mmioOpenA((LPSTR) "a.wav", NULL, MMIO_READ);
    ASSERT_NE(file, nullptr);
    MMCKINFO riff = {};
    riff.fccType = mmioStringToFOURCCA("WAVE", 0);
    ASSERT_EQ(mmioDescend(file, &riff, NULL, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    // The size counts the form type too: 4 + 8 for the chunk header + 4 for its data = 16.
    EXPECT_EQ(riff.cksize, 16u);
    // The data offset points at the form type, while the file position below is already behind it:
    // 8 + 4 = 12.
    EXPECT_EQ(riff.dwDataOffset, 8u);
    EXPECT_EQ(mmioSeek(file, 0, SEEK_CUR), 12);
    mmioClose(file, 0);
}

TEST(MmioTest, ReadCountsBytesAndSeekReportsThePosition) {
    wav::TempDir dir;
    wav::Write("bytes", "0123456789");
    EXPECT_EQ(mmioOpenA((LPSTR) "missing", NULL, MMIO_READ), nullptr);

    HMMIO file = mmioOpenA((LPSTR) "bytes", NULL, MMIO_READ);
    ASSERT_NE(file, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(mmioRead(file, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // Only 6 of the 10 bytes are left after the first read, so the count comes back short. A
    // further read at the end gives 0, which is not an error, unlike the -1 for a negative count.
    EXPECT_EQ(mmioRead(file, buffer, 16), 6);
    EXPECT_EQ(mmioRead(file, buffer, 16), 0);
    EXPECT_EQ(mmioRead(file, buffer, -1), -1);
    EXPECT_EQ(mmioSeek(file, 3, SEEK_SET), 3);
    // Relative to the 3 just set, so 3 + 2 = 5. Seeking 0 from the end then yields the file's
    // length, and a target before the start gives -1.
    EXPECT_EQ(mmioSeek(file, 2, SEEK_CUR), 5);
    EXPECT_EQ(mmioSeek(file, 0, SEEK_END), 10);
    EXPECT_EQ(mmioSeek(file, -20, SEEK_SET), -1);
    EXPECT_EQ(mmioClose(file, 0), MMSYSERR_NOERROR);
}

// A directory cannot be opened as a file, and a named pipe or a device would
// block the reader or never end: only regular files open.
TEST(MmioTest, OnlyRegularFilesOpen) {
    wav::TempDir dir;
    ASSERT_EQ(mkdir("folder", 0755), 0);
    // Nothing opens the writing end, so an ordinary blocking open would hang this test instead of
    // failing it.
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    for (const char* name : {"folder", "pipe", "/dev/zero"})
        EXPECT_EQ(mmioOpenA((LPSTR)name, NULL, MMIO_READ), nullptr) << name;
}

} // namespace
