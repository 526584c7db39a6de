// A whole session replayed on the headless device from the demo
// tests/data/program_replay.kdemo: title, hovering over Start and
// Instructions, instructions and back, a game (shots at a front and a middle
// soldier, a pan to the right, shots at a front and a back soldier, a pan back
// a little and a shot into the grass), Escape, a second game left at once,
// Quit and the credits click. Every frame's checksum and the state the player
// sees are written as text and compared with a stored file.
//
// After an intended change of what the game draws, regenerate the stored
// files and review their diff:
//   KASTELLON_UPDATE_EXPECTED=1 ctest -R ProgramReplay
#include "screen_support.h"

#include "support.h"

#include "standin/demo/demo_reads.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace screens;

namespace {

class ProgramReplayTest : public GameTest {
  protected:
    // Plays the session in `dataDir` and compares its record with
    // `expectedName`: through the demo player over the headless device, or
    // with the records handed to the headless device as its script.
    void Replay(const std::filesystem::path& dataDir, const std::string& expectedName,
                bool throughPlayer = true) {
        std::filesystem::current_path(dataDir);
        device.frameLimit = 2000;

        standin::Demo demo;
        std::string error;
        const std::string demoPath = std::string(KASTELLON_TEST_DATA) + "/program_replay.kdemo";
        ASSERT_TRUE(standin::ReadDemoFile(demoPath, &demo, &error)) << error;
        standin::DemoPlayer player(device, demo, standin::Pace::Unpaced);
        if (throughPlayer) {
            standin::SetServices(standin::ServicesOf(device, &player));
        } else {
            device.calendarTime = demo.header.seed;
            device.playRecords(demo.records);
        }

        std::ostringstream record;
        device.onPresent = [&](int frame) {
            char line[200];
            std::snprintf(line, sizeof line,
                          "%4d %016" PRIx64
                          " menu=%d instructions=%d game=%d ammo=%d score=%d at=%d,%d scroll=%g\n",
                          frame, device.frameChecksums().back(), menuActive, instructionsActive,
                          gameRunning, ammo, score, crosshairX, crosshairY, scrollX);
            record << line;
        };
        std::optional<int> exitCode = RunWinMain();
        standin::SetCurrentDevice(&device);
        record << "exit " << (exitCode ? std::to_string(*exitCode) : "none") << "\n";
        for (const std::string& box : device.messageBoxes())
            record << "message box: " << box << "\n";

        const std::filesystem::path expectedPath =
            std::filesystem::path(KASTELLON_TEST_DATA) / expectedName;
        const char* update = std::getenv("KASTELLON_UPDATE_EXPECTED");
        if (update != nullptr && std::string(update) == "1") {
            std::ofstream(expectedPath) << record.str();
            GTEST_SKIP() << "wrote " << expectedPath;
        }

        ASSERT_TRUE(exitCode.has_value()) << "the session must end with the credits click";
        if (throughPlayer) {
            EXPECT_EQ(player.passes(), player.recordedPasses()) << "the game ended before the demo";
        }
        std::ifstream in(expectedPath);
        ASSERT_TRUE(in) << "no stored record " << expectedPath
                        << "; write it with KASTELLON_UPDATE_EXPECTED=1";
        std::stringstream expected;
        expected << in.rdbuf();
        CompareLines(expected.str(), record.str());
    }

    // Reports the first line that differs, which names the frame.
    static void CompareLines(const std::string& expected, const std::string& actual) {
        std::istringstream e(expected), a(actual);
        std::string expectedLine, actualLine;
        int line = 0;
        while (true) {
            bool moreExpected = static_cast<bool>(std::getline(e, expectedLine));
            bool moreActual = static_cast<bool>(std::getline(a, actualLine));
            line++;
            if (!moreExpected && !moreActual)
                return;
            ASSERT_EQ(actualLine, expectedLine)
                << "first difference at line " << line
                << " (regenerate with KASTELLON_UPDATE_EXPECTED=1 if the change is intended)";
        }
    }
};

// With pictures and sounds written by the test: independent of the artwork.
TEST_F(ProgramReplayTest, SessionWithTestPictures) {
    TempDir dir;
    WriteGameFiles(dir.path());
    Replay(dir.path(), "program_replay_test_pictures.txt");
}

// The same records as the headless device's own script: the same frames.
TEST_F(ProgramReplayTest, SessionAsTheHeadlessDevicesScript) {
    TempDir dir;
    WriteGameFiles(dir.path());
    Replay(dir.path(), "program_replay_test_pictures.txt", false);
}

// With the generated pictures and sounds of the build's run directory.
TEST_F(ProgramReplayTest, SessionWithGeneratedPictures) {
    const std::filesystem::path runDir = KASTELLON_RUN_DIR;
    if (!std::filesystem::exists(runDir / "Bilder/Haupt/Hauptbild.bmp"))
        GTEST_SKIP() << "the pictures have not been generated into " << runDir;
    Replay(runDir, "program_replay_generated.txt");
}

} // namespace
