// The SDL device's touch plumbing with SDL's dummy video driver: fingers as
// SDL delivers them aim the game's crosshair directly (the motion is worked
// out from where the game holds its crosshair), and the mouse events SDL
// makes up from the same touch are not read a second time.
#include "sdl_support.h"

#include "state/game_state.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void PushFinger(Uint32 type, SDL_TouchID touch, float x, float y) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = 7;
    event.tfinger.x = x;
    event.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushTouchMouse(Uint32 type, int xrel) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.which = SDL_TOUCH_MOUSEID;
        event.motion.xrel = xrel;
    } else {
        event.button.which = SDL_TOUCH_MOUSEID;
        event.button.button = SDL_BUTTON_LEFT;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(SdlTouchTest, ATapAimsAtTheFingerAndClicksOnce) {
    const std::unique_ptr<standin::SdlDevice> opened = OpenDummySdlDevice("sdl_touch_test");
    ASSERT_NE(opened, nullptr);
    standin::SdlDevice& device = *opened;
    device.readMouse();

    crosshairX = 700;
    crosshairY = 100;
    // A finger SDL made up from the mouse is no touch.
    PushFinger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0.5f, 0.5f);
    standin::MouseRead read = device.readMouse();
    EXPECT_EQ(read.dx, 0);
    EXPECT_EQ(read.dy, 0);
    EXPECT_FALSE(read.leftDown);

    PushFinger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
    PushTouchMouse(SDL_MOUSEBUTTONDOWN, 0);
    PushTouchMouse(SDL_MOUSEMOTION, 90);
    PushFinger(SDL_FINGERUP, 1, 0.25f, 0.5f);
    PushTouchMouse(SDL_MOUSEBUTTONUP, 0);
    read = device.readMouse();
    EXPECT_EQ(read.dx, 256 - 700);
    EXPECT_EQ(read.dy, 384 - 100);
    EXPECT_TRUE(read.leftDown);
    crosshairX += read.dx;
    crosshairY += read.dy;
    read = device.readMouse();
    EXPECT_EQ(read.dx, 0);
    EXPECT_EQ(read.dy, 0);
    EXPECT_FALSE(read.leftDown);

    // Once the finger is up, the mouse SDL makes up from a touch moves nothing.
    PushTouchMouse(SDL_MOUSEMOTION, 90);
    PushTouchMouse(SDL_MOUSEBUTTONDOWN, 0);
    read = device.readMouse();
    EXPECT_EQ(read.dx, 0);
    EXPECT_FALSE(read.leftDown);
}

} // namespace
