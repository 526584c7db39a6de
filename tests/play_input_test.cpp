// What the player's hands do in play: the click latch and firing, bullet
// holes, panning with the arrow keys, Escape, and the first frame of a game.
#include "play_support.h"

#include <string>

using PlayInputTest = PlayTest;
// Runs the whole program: no display is set up before it starts.
using PlayGameStartTest = GameTest;

namespace {

bool Held() {
    return mouseHeld == 1 && mouseClicked == 0;
}
bool Clicked() {
    return mouseHeld == 1 && mouseClicked == 1;
}
bool Idle() {
    return mouseHeld == 0 && mouseClicked == 0;
}

} // namespace

TEST_F(PlayInputTest, AClickFiresOnceOnRelease) {
    // One letter per frame: D the button is down at the poll, U it is up, T it
    // went down and up again between two polls (which reads as down once).
    struct Case {
        const char* frames;
        int shots;
        bool (*latch)();
    };
    const Case cases[] = {
        {"D", 0, Held},  {"DU", 1, Idle},   {"DDDU", 1, Idle}, {"DUU", 1, Idle},
        {"T", 0, Held},  {"TTU", 1, Idle},  {"DUDU", 2, Idle}, {"UDUDD", 1, Held},
        {"TU", 1, Idle}, {"TUTU", 2, Idle},
    };
    for (const Case& c : cases) {
        ammo = 35;
        mouseHeld = mouseClicked = 0;
        for (const char* f = c.frames; *f; f++) {
            device.setButton(*f == 'D' || *f == 'T');
            if (*f == 'T')
                device.setButton(false);
            Frame();
        }
        EXPECT_EQ(ammo, 35 - c.shots) << c.frames;
        EXPECT_TRUE(c.latch()) << c.frames;
    }
}

TEST_F(PlayInputTest, WithoutAmmunitionAClickStaysLatched) {
    ammo = 1;
    Press();
    FireAt(600, 400);
    EXPECT_EQ(ammo, 0);
    EXPECT_EQ(holeX[0], 600);

    Press();
    FireAt(650, 400);
    Frame();
    EXPECT_EQ(ammo, 0);
    EXPECT_EQ(holeX[1], -100);
    EXPECT_TRUE(Clicked());

    // Given shots again (as by a crate hit), the latched click fires at once.
    ammo = 1;
    Frame();
    EXPECT_EQ(ammo, 0);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(holeX[1], 650);
}

TEST_F(PlayInputTest, AHundredHolesAndThenNone) {
    scrollX = -10;
    for (int i = 0; i < 101; i++) {
        ammo = 1;
        device.setButton(true);
        Input();
        FireAt(100 + i, 400);
        EXPECT_EQ(ammo, 0);
    }
    // Stored on the main wall's layer: 15 to the right of the screen x here.
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(holeX[i], 115 + i);
        EXPECT_EQ(holeY[i], 400);
    }
    // The hundred-and-first shot found no free slot.
    std::vector<standin::BlitRecord> trace = TracedDrawFrame();
    int holeBlits = 0;
    for (const standin::BlitRecord& blit : trace)
        holeBlits += blit.rect.bottom - blit.rect.top == 7;
    EXPECT_EQ(holeBlits, 100);
}

TEST_F(PlayInputTest, ShotsAboveRow305LeaveNoHoleButStillHit) {
    Frame();
    for (int y : {304, 305}) {
        int scoreBefore = score;
        Press();
        FireAt(220, y); // middle-row soldier 0 reaches down to row 313
        EXPECT_EQ(score, scoreBefore + 10) << y;
        EXPECT_EQ(holeX[0], y == 304 ? -100 : 220) << y;
        EXPECT_EQ(holeY[0], y == 304 ? -100 : 305) << y;
    }
}

TEST_F(PlayInputTest, ArrowKeysPanWithinTheirLimits) {
    struct Case {
        float from;
        bool right, left;
        float to;
    };
    const Case cases[] = {
        {0, true, false, -10}, {-10, false, true, 0},       {-1970, true, false, -1970},
        {0, false, true, 0},   {-1960, true, false, -1970}, {-1970, true, true, -1960},
        {0, true, true, 0},    {-500, true, true, -500},    {-500, false, false, -500},
    };
    for (const Case& c : cases) {
        scrollX = c.from;
        if (c.right)
            device.keyDown(DIK_RIGHT);
        if (c.left)
            device.keyDown(DIK_LEFT);
        Frame();
        EXPECT_EQ(scrollX, c.to) << c.from << (c.right ? " right" : "") << (c.left ? " left" : "");
        device.keyUp(DIK_RIGHT);
        device.keyUp(DIK_LEFT);
    }
}

TEST_F(PlayInputTest, EscapeDuringAShotStillResolvesIt) {
    Frame();
    Press();
    device.keyDown(DIK_ESCAPE);
    FireAt(330, 150); // back-row soldier 0
    EXPECT_EQ(score, 20);
    EXPECT_EQ(ammo, 34);
    EXPECT_EQ(gameRunning, 0);
    EXPECT_EQ(menuActive, 1);
}

// Through the whole program: the title menu is scripted as a player uses it
// (onto Start, press, release), and the run stops at the first play frame.
// That frame has no poll of its own: it works on the menu's last input, so it
// applies that poll's motion once more and fires the click that chose Start.
TEST_F(PlayGameStartTest, TheFirstFrameOfAGameFiresAtOnce) {
    std::vector<standin::BlitRecord> trace;
    standin::TraceBlits(&trace);
    device.onMouseRead = [&](int reads) {
        if (reads == 1)
            device.moveMouse(0, -100); // from (500, 340) onto Start
        if (reads == 2)
            device.setButton(true);
        if (reads == 3) {
            device.setButton(false);
            device.moveMouse(10, 0); // released still on Start
        }
    };
    device.onPresent = [&](int) {
        // A play frame draws at least the backdrop's 289 blits.
        if (trace.size() >= 289)
            standin::HeadlessDevice::stop();
        trace.clear();
    };
    EXPECT_EQ(RunWinMain(), std::nullopt);
    standin::TraceBlits(nullptr);

    EXPECT_EQ(ammo, 34);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(crosshairX, 510);
    EXPECT_EQ(crosshairY, 340);
    EXPECT_EQ(holeX[0], 510);
    EXPECT_EQ(holeY[0], 340);
}
