// The sound bank at start-up: twenty WAV files of many layouts loaded into
// sound buffers, the boxes of every failure in order, and the release.
#include "sound_support.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using wav::Chunk;
using wav::ChunkClaiming;
using wav::Format;
using wav::FormatContents;
using wav::Riff;

// ---- Files that load ----

struct LoadCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string file;
    std::string expected; // the buffer's bytes
};

// A rising ramp makes neighbouring samples differ, so bytes that are shifted or taken from the
// wrong place are noticed. It starts at -5000, and with 300 frames the last value is 299 * 97 -
// 5000 = 24003, still within 16 bits.
std::string Samples(int frames) {
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; i++)
        samples.push_back(static_cast<int16_t>(i * 97 - 5000));
    return wav::Pcm16(samples);
}

// Each row pairs a whole file with the bytes its buffer must hold. The rows vary the order of the
// chunks, what stands around them, the length of the format chunk and the data size. Where the
// data chunk claims twice the bytes present, the buffer has the claimed size and its second half
// is zero.
std::vector<LoadCase> LoadCases() {
    const std::string samples = Samples(300);
    const std::string format = FormatContents(Format{});
    // RIFF pads a chunk of odd length to an even one. The row using this puts the data first, so
    // the loader must step over the pad byte to find the format, and must not count it as a
    // sample.
    const std::string eightBit = "\x01\x80\xff\x40\xc0"; // five 8-bit frames, odd length
    return {
        {"FormatThenData", Riff(Chunk("fmt ", format) + Chunk("data", samples)), samples},
        {"DataBeforeFormat", Riff(Chunk("data", samples) + Chunk("fmt ", format)), samples},
        {"OtherChunksAroundAndBetween",
         Riff(Chunk("JUNK", "odd") + Chunk("fmt ", format) +
              Chunk("LIST", "INFO" + Chunk("INAM", "name")) + Chunk("data", samples) +
              Chunk("cue ", std::string(24, '\x07'))) +
             "trailing bytes after the RIFF",
         samples},
        {"EighteenByteFormat",
         Riff(Chunk("fmt ", FormatContents(Format{}, true)) + Chunk("data", samples)), samples},
        {"DataSizeBeyondTheFileEnd",
         Riff(Chunk("fmt ", format) +
              ChunkClaiming("data", static_cast<uint32_t>(2 * samples.size()), samples)),
         samples + std::string(samples.size(), '\0')},
        {"EightBitStereoAt22050",
         Riff(Chunk("fmt ", FormatContents(Format{1, 2, 22050, 8})) +
              Chunk("data", "\x10\xf0\x80\x80")),
         "\x10\xf0\x80\x80"},
        {"OddLengthDataWithPadByte",
         Riff(Chunk("data", eightBit) + Chunk("fmt ", FormatContents(Format{1, 1, 11025, 8}))),
         eightBit},
    };
}

// GoogleTest finds this by the argument's namespace and prints the name in place of the raw bytes
// of the file.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

// SoundGameTest is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class SoundBankLoadTest : public SoundGameTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(SoundBankLoadTest, EveryFileLoadsWithoutABox) {
    // All names get the same contents, so one layout goes through the loader once for every sound.
    // The files must be there before StartUp.
    for (int i = 0; i < soundCount; i++)
        wav::Write(wav::SoundName(i), GetParam().file);

    StartUp();

    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    ASSERT_NE(directSound, nullptr);
    // An ASSERT, because one of these buffers is locked further down.
    for (int i = 0; i < soundCount; i++)
        ASSERT_NE(soundBuffers[i], nullptr) << i;

    // The buffer holds the data chunk's bytes, zeros where the file ended early.
    const std::string& expected = GetParam().expected;
    LPVOID region = NULL;
    DWORD bytes = 0;
    ASSERT_EQ(soundBuffers[soundHover]->Lock(0, static_cast<DWORD>(expected.size()), &region,
                                             &bytes, NULL, NULL, 0),
              DS_OK);
    EXPECT_EQ(bytes, expected.size());
    // The length is passed along because the samples may contain zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(std::string(static_cast<char*>(region), bytes), expected);
    // Nothing beyond the data size.
    LPVOID beyond = NULL;
    DWORD beyondBytes = 0;
    // The first region is given back before the next Lock, so that the refusal below can only come
    // from the size.
    soundBuffers[soundHover]->Unlock(region, bytes, NULL, 0);
    // One byte more than expected must be refused. This catches a buffer that is too large, for
    // instance one that took in the pad byte of the odd-length row.
    EXPECT_NE(soundBuffers[soundHover]->Lock(0, static_cast<DWORD>(expected.size() + 1), &beyond,
                                             &beyondBytes, NULL, NULL, 0),
              DS_OK);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SoundBankLoadTest, testing::ValuesIn(LoadCases()),
                         [](const testing::TestParamInfo<LoadCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Files that fail, one row of boxes each ----

struct FailureCase {
    const char* name;
    // Holds an action and not file contents, since one row creates nothing and another makes a
    // directory. It is called inside the test body, not when the table is built.
    std::function<void()> makeSound0;
    // In the order they appear, from the innermost failing call out to the loading step.
    std::vector<std::string> boxes;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

void WriteSound0(const std::string& bytes) {
    wav::Write("sound0.wav", bytes);
}

// Most rows show how a failure climbs: the call that failed, then the format or data step, then
// the loading as a whole. A file that cannot be opened skips the middle box because neither step
// has begun.
std::vector<FailureCase> FailureCases() {
    const std::string format = FormatContents(Format{});
    const std::string samples = Samples(100);
    const std::string laden = "DSound Fehler: xxxDSound_Wave_laden()";
    const std::string formatStep = "DSound Fehler: xxxDSound_Wave_Format()";
    const std::string datenStep = "DSound Fehler: xxxDSound_Wave_Daten()";
    const std::string riff = "DSound Fehler: mmioDescend() RIFF";
    const std::string chunk = "DSound Fehler: mmioDescend() CHUNK";
    const std::string createBuffer = "DSound Fehler: CreateSoundBuffer()";
    // The lambdas capture by copy because they run long after this function has returned, when
    // references to format and samples would dangle.
    return {
        {"MissingFile", [] {}, {"DSound Fehler: mmioOpen()", laden}},
        {"DirectoryInsteadOfAFile",
         [] { ASSERT_EQ(mkdir("sound0.wav", 0755), 0); },
         {"DSound Fehler: mmioOpen()", laden}},
        {"NotARiffFile",
         [] { WriteSound0("plain text, not a sound at all"); },
         {riff, formatStep, laden}},
        {"EmptyFile", [] { WriteSound0(""); }, {riff, formatStep, laden}},
        {"RiffOfAnotherForm",
         [=] { WriteSound0(Riff(Chunk("fmt ", format) + Chunk("data", samples), "AVI ")); },
         {riff, formatStep, laden}},
        {"NoFormatChunk",
         [=] { WriteSound0(Riff(Chunk("data", samples))); },
         {chunk, formatStep, laden}},
        {"FormatChunkAfterTheRiffEnds",
         [=] { WriteSound0(Riff(Chunk("data", samples)) + Chunk("fmt ", format)); },
         {chunk, formatStep, laden}},
        {"NoDataChunk",
         [=] { WriteSound0(Riff(Chunk("fmt ", format))); },
         {chunk, datenStep, laden}},
        {"DataChunkCutInItsHeader",
         [=] { WriteSound0(Riff(Chunk("fmt ", format)) + "da"); },
         {chunk, datenStep, laden}},
        {"DataSizeOf4GB",
         [=] {
             // The chunk claims the largest 32-bit size although few bytes follow. The row expects
             // the allocation box, not one about a short file.
             WriteSound0(Riff(Chunk("fmt ", format) + ChunkClaiming("data", 0xFFFFFFFFu, samples)));
         },
         {"DSound Fehler: malloc()", datenStep, laden}},
        {"DataSizeJustBeyondTheLargestBuffer",
         [=] {
             // One byte above the DirectSound limit ends in the same boxes as the 4 GB claim,
             // which pins the boundary itself.
             WriteSound0(
                 Riff(Chunk("fmt ", format) + ChunkClaiming("data", DSBSIZE_MAX + 1u, samples)));
         },
         {"DSound Fehler: malloc()", datenStep, laden}},
        {"TwentyFourBitSamples",
         [=] {
             // From this row on the file is read through and only the creation of the buffer
             // refuses it. That is why a single box appears, without the format, data or loading
             // boxes.
             WriteSound0(Riff(Chunk("fmt ", FormatContents(Format{1, 1, 44100, 24})) +
                              Chunk("data", samples)));
         },
         {createBuffer}},
        {"FloatSamples",
         [=] {
             WriteSound0(Riff(Chunk("fmt ", FormatContents(Format{3, 1, 44100, 32})) +
                              Chunk("data", samples)));
         },
         {createBuffer}},
        {"EmptyDataChunk",
         [=] { WriteSound0(Riff(Chunk("fmt ", format) + Chunk("data", ""))); },
         {createBuffer}},
        {"FormatChunkCutShortAtTheFileEnd",
         [=] { WriteSound0(Riff(Chunk("data", samples) + Chunk("fmt ", format.substr(0, 6)))); },
         {createBuffer}},
    };
}

class SoundBankFailureTest : public SoundGameTest,
                             public testing::WithParamInterface<FailureCase> {};

TEST_P(SoundBankFailureTest, ShowsTheBoxesOfItsStepAndStopsTheLoading) {
    // All sounds are written first so that the others are good files. sound0.wav is then removed,
    // because the missing-file row needs it absent and mkdir would fail on an existing name.
    WriteAllSounds(100);
    std::remove("sound0.wav");
    GetParam().makeSound0();

    StartUp();

    EXPECT_EQ(Boxes(), GetParam().boxes);
    // The DirectSound object stays; sound1.wav and the rest were never tried.
    EXPECT_NE(directSound, nullptr);
    // The other files are good, so their empty buffers show that loading stopped at the first
    // failure and did not go on to the next file.
    for (int i = 0; i < soundCount; i++)
        EXPECT_EQ(soundBuffers[i], nullptr) << i;
}

INSTANTIATE_TEST_SUITE_P(Steps, SoundBankFailureTest, testing::ValuesIn(FailureCases()),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- The bank as a whole ----

TEST_F(SoundGameTest, WithSound7MissingSounds0To6LoadAndTheRestStayAbsent) {
    WriteAllSounds(100);
    std::remove("sound7.wav");

    StartUp();

    EXPECT_EQ(Boxes(), (std::vector<std::string>{"DSound Fehler: mmioOpen()",
                                                 "DSound Fehler: xxxDSound_Wave_laden()"}));
    // Sounds 0 to 6 were loaded before the failure and are kept; a later failure does not undo
    // them.
    for (int i = 0; i < soundCount; i++)
        EXPECT_EQ(soundBuffers[i] != nullptr, i < 7) << i;

    // What is missing is passed over: the shot group plays on voices 3 to 6
    // only, the hit group not at all.
    for (int shot = 0; shot < 5; shot++) {
        // Reset for each shot, so it tells whether this very call found a voice. Four voices of
        // the group are loaded and each shot leaves one busy, so the fifth shot finds none.
        int played = 0;
        PlayFirstIdleVoice(shotGroup, 8, -1000, &played);
        EXPECT_EQ(played, shot < 4 ? 1 : 0) << shot;
    }
    int played = 0;
    PlayFirstIdleVoice(hitGroup, 5, -1200, &played);
    EXPECT_EQ(played, 0);
    // The buffer is absent here. There is no result to compare; the call just has to return.
    xxxDSound_Play(soundBuffers[soundCrateHit], 0, -500);
}

TEST_F(SoundGameTest, WithoutASoundDeviceOnlyOneBoxAndTheGameIsSilent) {
    WriteAllSounds(100);
    // Must be set before StartUp, which is when the device is opened.
    device.audioAvailable = false;

    StartUp();

    EXPECT_EQ(Boxes(), std::vector<std::string>{"DSound Fehler: DirectSoundCreate()"});
    EXPECT_EQ(directSound, nullptr);
    for (int i = 0; i < soundCount; i++)
        EXPECT_EQ(soundBuffers[i], nullptr) << i;

    // Every playing operation passes over the absent buffers.
    xxxDSound_Loop(soundBuffers[soundBackground], 0, -2500, 1);
    xxxDSound_Play(soundBuffers[soundMeerkatHit], 0, -300);
    // Each group comes with its number of voices, as a plain pointer does not carry the length of
    // the array.
    const std::pair<const int*, int> groups[] = {{shotGroup, 8}, {hitGroup, 5}, {hoverGroup, 4}};
    for (const auto& [group, count] : groups) {
        int played = 0;
        PlayFirstIdleVoice(group, count, 0, &played);
        EXPECT_EQ(played, 0);
    }
    // Called twice with nothing to release, so it has to accept null pointers both times.
    xxxDSound_Release();
    xxxDSound_Release();
    EXPECT_FALSE(device.audioOpen());
    EXPECT_TRUE(device.audio().empty());
    // Still the one box from start-up: neither the silent playing calls nor the releases added
    // another.
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(SoundGameTest, AFailedCooperativeLevelReleasesTheObjectItself) {
    // Without a window to cooperate with, SetCooperativeLevel fails.
    WriteAllSounds(100);

    // Calls the initialisation directly and not through StartUp, since the test has to pass a null
    // window. The result 0 stands for failure.
    EXPECT_EQ(xxxDSound_Init(NULL), 0);

    EXPECT_EQ(Boxes(), std::vector<std::string>{"DSound Fehler: SetCooperativeLevel()"});
    EXPECT_EQ(directSound, nullptr);
    // The DirectSound object had already been created when the step failed, so the initialisation
    // must release it itself; the check comes before any call to xxxDSound_Release.
    EXPECT_FALSE(device.audioOpen());
    for (int i = 0; i < soundCount; i++)
        EXPECT_EQ(soundBuffers[i], nullptr) << i;
    xxxDSound_Release();
    xxxDSound_Release();
    EXPECT_EQ(directSound, nullptr);
}

TEST_F(SoundGameTest, AllTwentyLoadAndReleaseTwiceIsHarmless) {
    WriteAllSounds(100);

    StartUp();

    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    for (int i = 0; i < soundCount; i++)
        EXPECT_NE(soundBuffers[i], nullptr) << i;
    EXPECT_TRUE(device.audioOpen());

    // Sets the buffers and the object back to null. That is what lets the second call below find
    // nothing left to release.
    xxxDSound_Release();
    for (int i = 0; i < soundCount; i++)
        EXPECT_EQ(soundBuffers[i], nullptr) << i;
    EXPECT_EQ(directSound, nullptr);
    EXPECT_FALSE(device.audioOpen());
    xxxDSound_Release();
    EXPECT_EQ(directSound, nullptr);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

TEST_F(SoundGameTest, TheTeardownReleasesTheBank) {
    WriteAllSounds(100);
    // A few play frames, then the loop ends as after Quit and the credits.
    menuActive = 0;
    gameRunning = 1;
    // Set before the run because RunWinMain returns only when the loop has ended. On frame 3 the
    // hook clears programRunning, and without that the loop would have no end in this test.
    device.onPresent = [&](int frame) {
        if (frame == 3)
            programRunning = 0;
    };

    ASSERT_TRUE(RunWinMain().has_value());

    // The test itself calls neither StartUp nor xxxDSound_Release, so the release seen here has to
    // come from the run's own way out.
    EXPECT_EQ(directSound, nullptr);
    for (int i = 0; i < soundCount; i++)
        EXPECT_EQ(soundBuffers[i], nullptr) << i;
    EXPECT_FALSE(device.audioOpen());
}

} // namespace
