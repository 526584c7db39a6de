// Quick taps: a key or the button pressed and released between two reads of
// the device still counts, once, in play and on the menu's buttons.
#include "play_support.h"

#include <standin/headless_device.h>

using InputTapTest = PlayTest;

namespace {

// The shot comes with the release, so each case must leave both edges of the press visible to
// later frames, even though the button is already up at the first read.
TEST_F(InputTapTest, ATappedButtonFiresExactlyOneShot) {
    // How the button is pressed before the first of three frames.
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; the device
        // is passed in instead.
        void (*press)(standin::HeadlessDevice&);
    };
    const Case cases[] = {
        {"one tap", [](standin::HeadlessDevice& d) { d.tapButton(); }},
        {"press and release",
         [](standin::HeadlessDevice& d) {
             d.setButton(true);
             d.setButton(false);
         }},
        {"three taps between two reads",
         [](standin::HeadlessDevice& d) {
             // Three full presses before a single read still have to cost one round, not three.
             for (int i = 0; i < 3; i++) {
                 d.setButton(true);
                 d.setButton(false);
             }
         }},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the ammunition and button state left by the previous
        // case are reset here.
        ammo = 35;
        mouseHeld = mouseClicked = 0;
        c.press(device);
        Frame();
        EXPECT_EQ(mouseHeld, 1) << c.name << ": the tap was not seen";
        // The first frame reports the button as held; these two let the release be seen and the
        // shot be taken, so ammo goes from 35 to 34 and mouseHeld returns to 0.
        Frame();
        Frame();
        EXPECT_EQ(ammo, 34) << c.name;
        EXPECT_EQ(mouseHeld, 0) << c.name;
    }
}

TEST_F(InputTapTest, AHeldButtonStillFiresOnce) {
    ammo = 35;
    device.setButton(true);
    // Four frames with the button down leave ammo at 35; only the release below brings it to 34.
    for (int i = 0; i < 4; i++)
        Frame();
    EXPECT_EQ(ammo, 35);
    device.setButton(false);
    Frame();
    Frame();
    EXPECT_EQ(ammo, 34);
}

TEST_F(InputTapTest, ATappedArrowPansTenOnce) {
    for (int key : {DIK_RIGHT, DIK_LEFT}) {
        // Each direction starts again from -500. The second frame would show a tap counted twice,
        // as -520 for right or -480 for left.
        scrollX = -500;
        device.tapKey(key);
        Frame();
        Frame();
        EXPECT_EQ(scrollX, key == DIK_RIGHT ? -510 : -490);
    }
}

TEST_F(InputTapTest, ATappedEscapeOpensTheMenu) {
    device.keyDown(DIK_ESCAPE);
    device.keyUp(DIK_ESCAPE);
    Frame();
    EXPECT_EQ(menuActive, 1);
    EXPECT_EQ(gameRunning, 0);
}

// A tap on each of the title menu's buttons, and on Back in the instructions.
enum class Effect { Game, Instructions, Quit, BackToMenu };

struct ButtonCase {
    const char* name;
    int x, y;
    Effect effect;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuTapTest : public GameTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MenuTapTest, ATapOnAButtonActs) {
    const ButtonCase& c = GetParam();
    bool sawInstructions = false;
    auto acted = [&] {
        // This latches, because an active menu alone does not prove that Back worked: the
        // instructions must have been seen first.
        sawInstructions = sawInstructions || instructionsActive == 1;
        switch (c.effect) {
        case Effect::Game:
            return gameRunning == 1;
        case Effect::Instructions:
            return instructionsActive == 1;
        case Effect::Quit:
            return programRunning == 0;
        case Effect::BackToMenu:
            return sawInstructions && menuActive == 1;
        }
        return false;
    };
    // The device takes relative movement, so the target is turned into an offset from the current
    // crosshair: from 400 to 500 is a move of 100.
    auto moveTo = [&](int x, int y) { device.moveMouse(x - crosshairX, y - crosshairY); };
    bool done = false;
    // The read count acts as the script's clock. Back first opens the instructions at reads 1 and
    // 2; every case then aims at read 5 and taps at read 7.
    device.onMouseRead = [&](int reads) {
        if (acted()) {
            done = true;
            standin::HeadlessDevice::stop();
        }
        if (c.effect == Effect::BackToMenu && reads == 1)
            moveTo(500, 330); // Instructions
        if (c.effect == Effect::BackToMenu && reads == 2)
            device.tapButton();
        if (reads == 5)
            moveTo(c.x, c.y);
        if (reads == 7)
            device.tapButton();
    };
    device.frameLimit = 40; // the tap did nothing: the run ends here
    // How the run ends does not matter here; the verdict rests on done alone.
    try {
        RunWinMain();
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(done) << c.name << " did not act on a tap";
}

// The name becomes part of the test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Buttons, MenuTapTest,
                         ::testing::Values(ButtonCase{"Start", 500, 230, Effect::Game},
                                           ButtonCase{"Instructions", 500, 330,
                                                      Effect::Instructions},
                                           ButtonCase{"Quit", 500, 430, Effect::Quit},
                                           ButtonCase{"Back", 100, 700, Effect::BackToMenu}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
