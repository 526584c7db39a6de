// A scripted session of 450 play frames through the whole program: the Start
// click, shots at soldiers of every row, at a meerkat and at the crate, pans
// both ways to both ends, and Escape. The state and the checksum of every
// play frame are written as text and compared with tests/data/play_replay.txt,
// so any change of behaviour shows as a difference there. After a deliberate
// change, rewrite the file by running the test with KASTELLON_UPDATE_EXPECTED=1
// and review the difference.
#include "play_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

// The whole program runs here: no display is set up before it starts.
using PlayReplayTest = GameTest;

namespace {

// What the player does in one play frame.
struct Step {
    int from, to; // play frames, inclusive
    int dx, dy;   // mouse motion per frame
    bool button;
    int key; // held arrow or Escape, 0 for none
};

// Shots take a frame with the button down and one with it up. Aim points are
// for the pan of the moment; the comments name what they hit.
const Step kScript[] = {
    // Frame 1 fires the click that chose Start, at (500, 340).
    {2, 3, 10, -100, false, 0},         // to (520, 140)
    {4, 4, 0, 0, true, 0},              // back soldier 1
    {6, 7, 190, 55, false, 0},          // to (900, 250)
    {8, 8, 0, 0, true, 0},              // middle soldier 2
    {10, 11, -178, -25, false, 0},      // to (544, 200)
    {12, 12, 0, 0, true, 0},            // back soldier 1, down, and middle soldier 1
    {14, 15, 0, 196, false, 0},         // to (544, 592)
    {16, 16, 0, 0, true, 0},            // meerkat 0, rising through 575
    {18, 47, 0, 0, false, DIK_RIGHT},   // pan to -300
    {50, 51, 128, -221, false, 0},      // to (800, 150)
    {59, 59, 0, 0, true, 0},            // the crate, at 750 and sinking through 118
    {61, 100, 0, 0, false, DIK_LEFT},   // back to 0, then held at the end
    {101, 102, -75, 175, false, 0},     // to (650, 500)
    {103, 103, 0, 0, true, 0},          // front soldier 1
    {105, 310, 0, 0, false, DIK_RIGHT}, // to -1970, then held at the end
    {311, 312, -165, 0, false, 0},      // to (320, 500)
    {313, 313, 0, 0, true, 0},          // front soldier 6
    {315, 374, 0, 0, false, DIK_LEFT},  // soldier 6 leaves the screen to the right
    {375, 434, 0, 0, false, DIK_RIGHT}, // and comes back standing
    {436, 436, 0, 0, true, 0},          // front soldier 6 again
    {440, 441, 300, -100, true, 0},     // a press held while moving to (920, 300)...
    {442, 442, 0, 0, false, DIK_LEFT},  // ...released with a pan: the shot comes first
    {450, 450, 0, 0, false, DIK_ESCAPE},
};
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
    int menuReads = 0;

    device.onMouseRead = [&](int reads) {
        if (reads == 0) {
            // Start-up is done: a fixed seed for the crate's places, and
            // pictures of the test's own.
            srand(12345);
            InstallTestPictures();
        }
        if (menuActive == 1) {
            // The title menu: onto Start, press, release.
            int read = menuReads++;
            if (read == 1)
                device.moveMouse(0, -100);
            device.setButton(read == 2);
            return;
        }
        // The poll of the next play frame. The keyboard is read before the
        // mouse, so the keys set here are those of the frame after it.
        int frame = playFrames + 1;
        device.setButton(false);
        for (int key : {DIK_LEFT, DIK_RIGHT, DIK_ESCAPE})
            device.keyUp(key);
        for (const Step& step : kScript) {
            if (frame >= step.from && frame <= step.to) {
                device.moveMouse(step.dx, step.dy);
                device.setButton(step.button);
            }
            if (frame + 1 >= step.from && frame + 1 <= step.to && step.key != 0)
                device.keyDown(step.key);
        }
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
