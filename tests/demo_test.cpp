// Demos: the C library's random numbers as the GNU C library draws them, a
// record's line read back as written, and a scripted game recorded and then
// played back, pass for pass to the same state.
#include "standin/demo/demo_reads.h"
#include "standin/game_state_hash.h"
#include "state/game_state.h"

#include <standin/headless_device.h>

#include <dinput.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using standin::Demo;
using standin::InputRecord;

#ifdef __GLIBC__
TEST(DemoTest, RandDrawsTheGnuCLibrarySequence) {
    // glibc turns seed 0 into 1, so those two must give one sequence; the two largest seeds no
    // longer fit a signed 32-bit word and turn negative there.
    for (unsigned seed : {0u, 1u, 12345u, 1766000000u, 2147483648u, 4294967295u}) {
        // Zeroed because initstate_r looks at the state pointer already in the structure before it
        // sets a new one.
        random_data reference{};
        // 128 bytes select the same 31-word additive generator that rand() uses by default;
        // another size would give another sequence.
        char state[128] = {};
        ASSERT_EQ(initstate_r(seed, state, sizeof state, &reference), 0);
        srand(seed);
        for (int i = 0; i < 1000; ++i) {
            int32_t expected;
            random_r(&reference, &expected);
            ASSERT_EQ(rand(), expected) << "seed " << seed << ", draw " << i;
        }
    }
}
#endif

TEST(DemoTest, TimeComesFromTheDevice) {
    standin::HeadlessDevice device;
    device.calendarTime = 1766000000;
    standin::SetCurrentDevice(&device);
    time_t out = 0;
    EXPECT_EQ(time(&out), 1766000000);
    EXPECT_EQ(out, 1766000000);
    // The device is a local, so it is taken out before it goes out of scope.
    standin::SetCurrentDevice(nullptr);
    EXPECT_GT(time(nullptr), 1766000000 - 86400 * 365 * 2); // the system's clock again
}

TEST(DemoTest, ARecordReadsBackAsWritten) {
    InputRecord record;
    // Each pair is a value and how often it was read in a row. The text leaves out a count of 1:
    // {1, 2}, {0, 1} becomes f1x2,0.
    record.closeRequests = {{0, 1}};
    record.focus = {{1, 2}, {0, 1}};
    record.focusLosses = {{0, 2}, {1, 1}};
    record.tickSteps = {{4294967295u, 1}, {1, 29}};
    record.keyboards = {{}, {DIK_ESCAPE, DIK_LEFT, DIK_RIGHT}};
    record.mice = {{-3, 1000000, true}, {0, -1000000, false}};
    std::string line = standin::FormatRecord(record);
    // A bare k is a keyboard read with no key down, which differs from having no k at all, a pass
    // without a keyboard read.
    EXPECT_EQ(line, "c0 f1x2,0 l0x2,1 t4294967295,1x29 k k1,203,205 m-3,1000000,1 m0,-1000000,0");
    InputRecord back;
    std::string error;
    ASSERT_TRUE(standin::ParseRecord(line, &back, &error)) << error;
    EXPECT_TRUE(back == record);
    // back still holds the full record from above, so this also shows that parsing clears what was
    // there.
    ASSERT_TRUE(standin::ParseRecord("-", &back, &error)) << error;
    EXPECT_TRUE(back == InputRecord());
    EXPECT_EQ(standin::FormatRecord(InputRecord()), "-");
}

// Records as the headless device's script answer every read, pass by pass,
// over what its own calls scripted; when they run out those answer again.
TEST(DemoTest, TheHeadlessDeviceTakesRecordsAsItsScript) {
    standin::HeadlessDevice device;
    device.keyDown(DIK_LEFT);
    std::string error;
    // The second line's mouse read lacks its button. The first line is valid but must not be kept:
    // the reads below start with the next script's first record.
    EXPECT_FALSE(device.playRecords("k1\nk m1,2\n", &error));
    EXPECT_EQ(error, "line 2: a mouse read is not dx,dy,button with motions up to 1000000 and "
                     "the button 0 or 1");
    ASSERT_TRUE(device.playRecords("f0 l1 d2 t5 k1,205 m3,-4,1\nc1 t2x2 k\n", &error)) << error;

    uint8_t keys[256];
    EXPECT_FALSE(device.hasFocus());
    EXPECT_EQ(device.focusLosses(), 1u);
    EXPECT_EQ(device.displayLosses(), 2u);
    EXPECT_EQ(device.ticks(), 5u);
    device.readKeyboard(keys);
    EXPECT_EQ(standin::KeysDown(keys), (std::vector<uint8_t>{DIK_ESCAPE, DIK_RIGHT}));
    EXPECT_TRUE(device.readMouse() == (standin::MouseRead{3, -4, true}));

    // Pumping events moves on to the next record; reads left over in the old one are dropped.
    device.pumpEvents();
    EXPECT_TRUE(device.takeCloseRequest());
    EXPECT_FALSE(device.hasFocus()) << "the last focus read holds";
    // Tick steps add up: 5 from the first record, then t2x2 gives 7 and 9.
    EXPECT_EQ(device.ticks(), 7u);
    EXPECT_EQ(device.ticks(), 9u);
    device.readKeyboard(keys);
    EXPECT_TRUE(standin::KeysDown(keys).empty());
    EXPECT_TRUE(device.readMouse() == standin::MouseRead()) << "past the record's reads";

    device.pumpEvents(); // the records have run out
    EXPECT_FALSE(device.takeCloseRequest());
    EXPECT_TRUE(device.hasFocus());
    EXPECT_GE(device.ticks(), 9u);
    device.readKeyboard(keys);
    // The key held before the records were loaded shows again, so playing them did not overwrite
    // the device's own state.
    EXPECT_EQ(standin::KeysDown(keys), (std::vector<uint8_t>{DIK_LEFT}));
}

// Hands the game's state hash at the start of every pass to a list.
class HashEachPass : public standin::WrappingReads {
  public:
    using WrappingReads::WrappingReads;
    void pumpEvents() override {
        // Hashed before the call is passed on, so each entry is the state the previous pass left.
        // The last pass has no successor, which is why both runs add one more hash after WinMain.
        hashes.push_back(GameStateHash());
        inner_.pumpEvents();
    }
    std::vector<uint64_t> hashes;
};

// A game by mouse reads: Start, shots while moving to and fro, pans both
// ways, Escape, and the window closed on the title.
void Script(standin::HeadlessDevice& device) {
    // The callback keeps a reference, so the device must outlive it. Everything is keyed to the
    // count of mouse reads, not to time.
    device.onMouseRead = [&device](int reads) {
        if (reads == 1)
            device.moveMouse(0, -100); // onto Start
        // Pressed at read 2 and then at 12, 24, 36 and so on; the reads between release it, so
        // every shot is a new press.
        device.setButton(reads == 2 || (reads > 10 && reads % 12 == 0));
        if (reads > 4 && reads < 260)
            device.moveMouse((reads / 40) % 2 ? -7 : 7, (reads / 25) % 2 ? -5 : 5);
        reads >= 60 && reads < 120 ? device.keyDown(DIK_RIGHT) : device.keyUp(DIK_RIGHT);
        reads >= 150 && reads < 170 ? device.keyDown(DIK_LEFT) : device.keyUp(DIK_LEFT);
        if (reads == 280)
            device.tapKey(DIK_ESCAPE);
        if (reads == 300)
            device.requestClose();
    };
}

// A file that cannot be opened gives an empty string, which cannot equal the played list, as that
// holds at least the final hash.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The recording runs in a child process: the game's state starts afresh
// only in a new process. It leaves the demo and its pass hashes behind.
void RecordInChild(const std::string& demoPath, const std::string& hashPath) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        standin::HeadlessDevice headless;
        headless.calendarTime = 1766000000;
        Script(headless);
        standin::DemoWriter writer;
        std::string error;
        standin::DemoHeader header{"test", 1766000000, true};
        // The child leaves through _exit, so it does not run on into the parent's remaining tests.
        // Code 3 means the demo could not be opened, 4 that it could not be finished.
        if (!writer.open(demoPath, header, &error))
            _exit(3);
        standin::DemoRecorder recorder(headless, writer, header.seed);
        // Calls go from the game through the hashing to the recorder and then the device. Playback
        // puts the player in the recorder's place, so both runs hash at the same point.
        HashEachPass hashing(recorder);
        standin::SetServices(standin::ServicesOf(headless, &hashing));
        WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
        standin::SetCurrentDevice(nullptr);
        hashing.hashes.push_back(GameStateHash());
        std::FILE* out = std::fopen(hashPath.c_str(), "w");
        for (uint64_t hash : hashing.hashes)
            std::fprintf(out, "%016llx\n", (unsigned long long)hash);
        std::fclose(out);
        _exit(recorder.finish(standin::GameStateHashText(), &error) ? 0 : 4);
    }
    int status = 0;
    // Waiting for the child's end also ensures both files are complete before they are read.
    waitpid(child, &status, 0);
    // The status printed is the raw one: exit code 3 shows as 768 on Linux.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(DemoTest, AGameRecordedPlaysBackPassForPass) {
    std::string demoPath = testing::TempDir() + "demo_test.kdemo";
    std::string hashPath = testing::TempDir() + "demo_test.hashes";
    // Removes an earlier run's demo, which could otherwise stand in for a failed recording.
    std::remove(demoPath.c_str());
    RecordInChild(demoPath, hashPath);
    EXPECT_NE(access((demoPath + ".part").c_str(), F_OK), 0) << "the .part file was renamed";

    Demo demo;
    std::string error;
    ASSERT_TRUE(standin::ReadDemoFile(demoPath, &demo, &error)) << error;
    EXPECT_EQ(demo.header.seed, 1766000000);
    EXPECT_GT(demo.records.size(), 300u);

    standin::HeadlessDevice headless;
    headless.calendarTime = 5; // the demo's seed counts, not the device's
    // No script is set on this device, so the input comes from the demo alone.
    standin::DemoPlayer player(headless, demo, standin::Pace::Unpaced);
    HashEachPass hashing(player);
    standin::SetServices(standin::ServicesOf(headless, &hashing));
    WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    standin::SetCurrentDevice(nullptr);
    hashing.hashes.push_back(GameStateHash());

    std::ostringstream played;
    // The width applies to one output only and is set each time; 16 zero-padded hex digits match
    // the child's %016llx.
    for (uint64_t hash : hashing.hashes)
        played << std::hex << std::setfill('0') << std::setw(16) << hash << '\n';
    // Comparing the whole text also catches a missing or extra pass.
    EXPECT_EQ(played.str(), ReadAll(hashPath));
    EXPECT_EQ(player.passes(), player.recordedPasses());
    EXPECT_EQ(demo.endState, standin::GameStateHashText());
    EXPECT_NE(player.summary(false, standin::GameStateHashText()).find(", ended as recorded"),
              std::string::npos);
    // A score above zero shows that shots hit something, so the match is not between two idle
    // games.
    EXPECT_GT(score, 0);
    EXPECT_EQ(programRunning, 0);
}

} // namespace
