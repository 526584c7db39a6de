// The player's settings through the SDL device, with SDL's dummy video
// driver: a rebound mouse button and key, as SDL delivers them, reach the
// game as the left button and the arrow; the defaults they replaced do not.
#include "sdl_support.h"

#include <standin/player_choices.h>

#include "standin/devices/sdl/sdl_input.h"

#include "standin/settings/settings.h"

#include <dinput.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Fields not set here stay zero, so the mouse id is not the one SDL gives to mice made up from
// touches. A failed assertion leaves only this helper, and the calling test goes on.
void PushButton(Uint32 type, Uint8 button) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Only the scancode names the key: the keycode, the modifiers and the repeat flag stay zero, so
// each call is a fresh press or release without modifiers.
void PushKey(Uint32 type, SDL_Scancode scancode) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(SdlSettingsTest, ReboundInputsReachTheGameThroughTheDevice) {
    const std::unique_ptr<standin::SdlDevice> opened = OpenDummySdlDevice("sdl_settings_test");
    ASSERT_NE(opened, nullptr);
    standin::SdlDevice& device = *opened;

    std::vector<std::string> problems;
    const standin::SettingsFile file = standin::SettingsFile::Parse(
        "test.ini", "mouse_fire = MouseRight, MouseX1\nkey_pan_left = A\nloudness = 30\n",
        &problems);
    // A line the parser complained about could leave a default in force, and the checks below
    // would then test the wrong bindings.
    ASSERT_TRUE(problems.empty());
    device.applySettings(file.settings());
    EXPECT_EQ(standin::Loudness(), 30);
    // This read takes whatever input is already waiting, so the next ones answer only for the
    // events pushed here.
    device.readMouse();

    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    EXPECT_FALSE(device.readMouse().leftDown) << "the left button no longer fires";
    // Press and release both arrive before the read, and the click must still show as down once; a
    // quick click between two reads would otherwise be lost.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(device.readMouse().leftDown) << "the right button fires";
    // The second button in the mouse_fire list has to work beside the first. This time it is still
    // held when the read comes.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1);
    EXPECT_TRUE(device.readMouse().leftDown) << "the first side button fires";
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1);

    uint8_t keys[256];
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    device.readKeyboard(keys);
    EXPECT_EQ(keys[DIK_LEFT], 0) << "the arrow no longer pans";
    // With the arrow let go, A is the only key held, so a set DIK_LEFT below can come from nothing
    // else.
    PushKey(SDL_KEYUP, SDL_SCANCODE_LEFT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    device.readKeyboard(keys);
    EXPECT_EQ(keys[DIK_LEFT], 0x80) << "A pans left";
    EXPECT_EQ(keys[DIK_A], 0) << "A is no letter for the game any more";
}

// The loudness keys step the loudness by 10 between 0 and 100, tell the
// program (which keeps it in the settings), and reach the game as nothing;
// rebound, the keys they replaced are plain keys again.
TEST(SdlSettingsTest, LoudnessKeysStepTheLoudnessAndSayIt) {
    const std::unique_ptr<standin::SdlDevice> opened = OpenDummySdlDevice("sdl_settings_test");
    ASSERT_NE(opened, nullptr);
    standin::SdlDevice& device = *opened;
    // The callback adds to this list by reference, so it holds the reports in the order they came.
    std::vector<int> told;
    device.onLoudnessChanged([&](int loudness) { told.push_back(loudness); });
    standin::Settings settings;
    // Starting at 85 makes the steps meet the upper limit off the beat: 95, then 105 cut to 100,
    // then 100 again, and from there down to 90 and 80.
    settings.loudness = 85;
    device.applySettings(settings);
    uint8_t keys[256];
    struct Step {
        SDL_Scancode key;
        int loudness;
    };
    const Step steps[] = {
        {SDL_SCANCODE_KP_PLUS, 95}, {SDL_SCANCODE_EQUALS, 100},  {SDL_SCANCODE_EQUALS, 100},
        {SDL_SCANCODE_MINUS, 90},   {SDL_SCANCODE_KP_MINUS, 80},
    };
    for (const Step& step : steps) {
        PushKey(SDL_KEYDOWN, step.key);
        PushKey(SDL_KEYUP, step.key);
        // Reading the keyboard is what makes the device take the pushed keys, so the loudness is
        // checked only after it.
        device.readKeyboard(keys);
        EXPECT_EQ(standin::Loudness(), step.loudness) << SDL_GetScancodeName(step.key);
    }
    // The second 100 shows that a press at the limit is reported although nothing changes. The 85
    // is absent because applying settings makes no report.
    EXPECT_EQ(told, (std::vector<int>{95, 100, 100, 90, 80}));
    // From 80, eight presses reach 0 and the last two must leave it there. A single read
    // afterwards works through all ten.
    for (int i = 0; i < 10; ++i) {
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_MINUS);
        PushKey(SDL_KEYUP, SDL_SCANCODE_MINUS);
    }
    device.readKeyboard(keys);
    EXPECT_EQ(standin::Loudness(), 0) << "never below silence";

    const standin::SettingsFile file = standin::SettingsFile::Parse(
        "test.ini", "loudness = 20\nkey_louder = L\nkey_quieter = K\n", nullptr);
    device.applySettings(file.settings());
    // The ten reports from the way down to 0 are dropped, so the last check sees only what the new
    // keys cause.
    told.clear();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_L);
    device.readKeyboard(keys);
    EXPECT_EQ(keys[DIK_L], 0) << "a loudness key is the device's, not the game's";
    PushKey(SDL_KEYUP, SDL_SCANCODE_L);
    // Minus stays held for the read so that it shows as 0x80. It must also leave the loudness
    // alone: the only report is L's step from 20 to 30.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_MINUS);
    device.readKeyboard(keys);
    EXPECT_EQ(keys[DIK_MINUS], 0x80) << "Minus is a plain key again";
    EXPECT_EQ(told, (std::vector<int>{30}));
}

// The device's own switch between full screen and a window takes its keys
// from the table of choices: Return with either Alt, whatever else is held.
TEST(SdlSettingsTest, TheDisplaySwitchIsTheTablesChord) {
    // The modifiers are part of each case because the event carries them itself; no Alt key is
    // pressed anywhere.
    struct Case {
        Uint32 type;
        SDL_Scancode key;
        Uint16 mod;
        bool switches;
    };
    const Case cases[] = {
        {SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, true},
        {SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_RALT, true},
        {SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_LCTRL, true},
        {SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_NONE, false},
        {SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LCTRL, false},
        {SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LALT, false},
        {SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT, false},
    };
    // The events go straight to the function, without a device or SDL's queue. The cases vary one
    // thing at a time: either Alt will do and Ctrl beside it does no harm, but Ctrl alone, another
    // key or the release of Return must not switch.
    for (const Case& c : cases) {
        SDL_Event event;
        SDL_zero(event);
        event.type = c.type;
        event.key.keysym.scancode = c.key;
        event.key.keysym.mod = c.mod;
        EXPECT_EQ(standin::IsFullscreenToggle(event), c.switches)
            << SDL_GetScancodeName(c.key) << " with modifiers " << c.mod;
    }
}

} // namespace
