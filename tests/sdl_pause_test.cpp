// Pause through the SDL device (SDL's dummy video driver): no pass runs and
// the game's clock stands still until a pause key is pressed again; what the
// player lets go of meanwhile is not left held; the picture is the frame
// dimmed under the panel.
#include "standin/devices/sdl/pause_picture.h"

#include "sdl_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

void PushKey(Uint32 type, SDL_Scancode code) {
    SDL_Event key{};
    key.type = type;
    key.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
}

} // namespace

TEST(PausedPictureTest, TheFrameIsDimmedUnderThePanelsOpaquePixels) {
    // A 6 x 4 frame with a pitch of 8, and a 2 x 2 panel with one see-through
    // pixel, centred at (2, 1).
    std::vector<uint16_t> frame(8 * 4, 0xFFFF);
    frame[0] = 0xF800; // red
    frame[8 * 1 + 3] = 0x07E0;
    standin::PausePanel panel;
    panel.width = 2;
    panel.height = 2;
    panel.pixels = {0x1234, 0x07E0, 0x0001, 0x4321};
    const std::vector<uint16_t> out = standin::PausedPicture(frame.data(), 8, 6, 4, panel);
    ASSERT_EQ(out.size(), 24u);
    EXPECT_EQ(out[0], 0x7800);         // red halved
    EXPECT_EQ(out[5], 0x7BEF);         // white halved
    EXPECT_EQ(out[6 * 1 + 2], 0x1234); // the panel
    EXPECT_EQ(out[6 * 1 + 3], 0x03E0); // see-through: the dimmed frame
    EXPECT_EQ(out[6 * 2 + 2], 0x0001);
    EXPECT_EQ(out[6 * 2 + 3], 0x4321);
}

TEST(SdlPauseTest, TheClockStandsStillAndNothingStaysHeld) {
    const std::unique_ptr<standin::SdlDevice> opened = OpenDummySdlDevice("sdl_pause_test");
    ASSERT_NE(opened, nullptr);
    standin::SdlDevice& device = *opened;
    std::vector<uint16_t> frame(1024 * 768, 0xFFFF);
    device.present(frame.data(), 1024, 1024, 768);

    // Right held when the game is paused, let go while it is.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    device.pumpEvents();
    uint8_t keys[256];
    device.readKeyboard(keys);
    ASSERT_EQ(keys[0xCD], 0x80);

    const uint32_t before = device.ticks();
    const auto wallBefore = std::chrono::steady_clock::now();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_P);
    std::thread player([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        PushKey(SDL_KEYUP, SDL_SCANCODE_RIGHT);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT); // not for the game: paused
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_PAUSE);
    });
    device.pumpEvents(); // returns once the game goes on
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - wallBefore)
                          .count();
    const uint32_t after = device.ticks();
    player.join();

    ASSERT_GE(wall, 900); // about the second the player held the pause
    // The game's clock lost the pause: what passed for it is only the time
    // around the pause, while the second held passed for nobody.
    EXPECT_LT(int64_t(after - before), int64_t(wall) - 500) << "paused for " << wall << " ms";
    device.readKeyboard(keys);
    EXPECT_EQ(keys[0xCD], 0) << "right stays held";
    EXPECT_EQ(keys[0xCB], 0) << "a key pressed while paused reached the game";
}

// A pad's pause button ends a pause as the key does: while the game is
// paused the device still reads an open pad, which tells of its buttons by
// no event of its own.
TEST(SdlPauseTest, APadsPauseButtonGoesOn) {
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1); // the dummy window has no focus
    const std::unique_ptr<standin::SdlDevice> opened = OpenDummySdlDevice("sdl_pause_test");
    ASSERT_NE(opened, nullptr);
    standin::SdlDevice& device = *opened;
    SDL_Joystick* pad = PlugVirtualPad();
    ASSERT_NE(pad, nullptr);
    std::vector<uint16_t> frame(1024 * 768, 0xFFFF);
    device.present(frame.data(), 1024, 1024, 768);
    device.pumpEvents(); // the device opens the pad

    PushKey(SDL_KEYDOWN, SDL_SCANCODE_P);
    std::thread player([pad] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_GUIDE, 1);
    });
    device.pumpEvents(); // returns once the game goes on; hangs if the pad is not read
    player.join();
    UnplugVirtualPad(pad);
}
