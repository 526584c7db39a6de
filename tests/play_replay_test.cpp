// A session of 450 play frames through the whole program, the headless device
// playing the records of tests/data/play_replay.kdemo (its seed, 12345, places
// the crate): the Start click; shots at back soldier 1 (play frame 4), middle
// soldier 2 (8), back soldier 1 again with middle soldier 1 (12), meerkat 0
// rising (16); a pan right to -300 (18-47) and a shot at the crate sinking
// (59); a pan back to 0 and held there (61-100); front soldier 1 (103); a pan
// right to -1970 and held (105-310); front soldier 6 (313); a pan left that
// takes soldier 6 off the screen and back right (315-434); front soldier 6
// again (436); a press held while moving and released with a pan, where the
// shot comes first (440-442); and Escape (450). The state and the checksum of
// every play frame are written as text and compared with
// tests/data/play_replay.txt, so any change of behaviour shows as a difference
// there. After a deliberate change, rewrite the file by running the test with
// KASTELLON_UPDATE_EXPECTED=1 and review the difference.
#include "play_support.h"

#include "standin/demo/demo_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

// The whole program runs here: no display is set up before it starts.
using PlayReplayTest = GameTest;

namespace {

const int kPlayFrames = 450;

int CountDown(const BYTE* alive, int count) {
    int down = 0;
    for (int i = 0; i < count; i++)
        down += alive[i] == 0;
    return down;
}

} // namespace

TEST_F(PlayReplayTest, AScriptedSessionPlaysAsStored) {
    std::vector<standin::BlitRecord> trace;
    standin::TraceBlits(&trace);
    std::string log;
    int playFrames = 0;

    standin::Demo demo;
    std::string error;
    const std::string demoPath = std::string(KASTELLON_TEST_DATA) + "/play_replay.kdemo";
    ASSERT_TRUE(standin::ReadDemoFile(demoPath, &demo, &error)) << error;
    device.calendarTime = demo.header.seed;
    device.playRecords(demo.records);
    device.onMouseRead = [&](int reads) {
        // Start-up has loaded the game's pictures: the test's own replace them.
        if (reads == 0)
            InstallTestPictures();
    };

    device.onPresent = [&](int) {
        // A play frame draws at least the backdrop's 289 blits; the menu's
        // frames are not part of the record.
        bool playFrame = trace.size() >= 289;
        trace.clear();
        if (!playFrame)
            return;
        playFrames++;
        char line[256];
        snprintf(line, sizeof line,
                 "%3d scroll %5d aim %4d %4d ammo %2d score %4d down %2d %2d %d holes %d "
                 "meerkats %d/%d %d/%d %d/%d crate %4d %4d frame %016llx\n",
                 playFrames, (int)scrollX, crosshairX, crosshairY, ammo, score,
                 CountDown(backRowAlive, 16), CountDown(middleRowAlive, 11),
                 CountDown(frontRowAlive, 7), 100 - (int)std::count(holeX, holeX + 100, -100),
                 meerkatY[0], meerkatDeathTimer[0], meerkatY[1], meerkatDeathTimer[1], meerkatY[2],
                 meerkatDeathTimer[2], crateWorldX, (int)crateY,
                 (unsigned long long)device.frameChecksums().back());
        log += line;
        if (playFrames == kPlayFrames)
            standin::HeadlessDevice::stop();
    };

    EXPECT_EQ(RunWinMain(), std::nullopt);
    standin::TraceBlits(nullptr);

    EXPECT_EQ(playFrames, kPlayFrames);
    EXPECT_EQ(gameRunning, 0);
    EXPECT_EQ(menuActive, 1);
    CompareWithStored("play_replay.txt", log);
}
