// The SDL device's controller plumbing without hardware: SDL's dummy video
// driver and a virtual joystick that SDL takes for a game controller. The
// device opens it when it appears, and what the game reads follows its stick
// and buttons, also when it is unplugged with a button held.
#include "sdl_support.h"

#include <SDL.h>
#include <dinput.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

class SdlControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The dummy driver's window never has the keyboard focus, and SDL
        // drops a controller's events while no window of the program has it.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        device_ = OpenDummySdlDevice("sdl_controller_test", [this] { return now_; });
        ASSERT_NE(device_, nullptr);
    }
    void TearDown() override {
        for (int i = 0; i < 2; ++i)
            if (pads_[i])
                SDL_JoystickClose(pads_[i]);
        device_.reset();
    }

    // Plugs in a controller in the standard layout.
    SDL_Joystick* plug(int which) {
        pads_[which] = PlugVirtualPad();
        // A trigger at rest is the joystick axis at its lowest.
        axis(which, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        axis(which, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        return pads_[which];
    }
    void unplug(int which) {
        UnplugVirtualPad(pads_[which]);
        pads_[which] = nullptr;
    }
    // The pad's state changes; the device reads it at its next look at the
    // events (SDL, left to itself, no longer does).
    void button(int which, SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(pads_[which], button, down ? 1 : 0);
    }
    void axis(int which, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(pads_[which], axis, value);
    }
    uint8_t key(int code) {
        uint8_t keys[256];
        device_->readKeyboard(keys);
        return keys[code];
    }

    // The device's clock: it moves only when the test says.
    void pass(int milliseconds) { now_ += std::chrono::milliseconds(milliseconds); }

    std::chrono::steady_clock::time_point now_{std::chrono::seconds(1)};
    std::unique_ptr<standin::SdlDevice> device_;
    SDL_Joystick* pads_[2] = {};
};

TEST_F(SdlControllerTest, ButtonsFireAndPanAndUnpluggingReleases) {
    plug(0);
    device_->pumpEvents(); // the device opens the controller as it appears
    button(0, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(device_->readMouse().leftDown);
    EXPECT_TRUE(device_->readMouse().leftDown);
    button(0, SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(device_->readMouse().leftDown);

    button(0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    EXPECT_EQ(key(DIK_RIGHT), 0x80);
    EXPECT_EQ(key(DIK_RIGHT), 0x80);
    button(0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    EXPECT_EQ(key(DIK_RIGHT), 0);

    button(0, SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(key(DIK_ESCAPE), 0x80);
    EXPECT_EQ(key(DIK_ESCAPE), 0);
    button(0, SDL_CONTROLLER_BUTTON_B, false);

    // A second controller works beside the first; unplugged with A and a
    // shoulder held, it leaves nothing held.
    plug(1);
    device_->pumpEvents();
    button(1, SDL_CONTROLLER_BUTTON_A, true);
    button(1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    EXPECT_TRUE(device_->readMouse().leftDown);
    EXPECT_EQ(key(DIK_LEFT), 0x80);
    unplug(1);
    EXPECT_FALSE(device_->readMouse().leftDown);
    EXPECT_EQ(key(DIK_LEFT), 0);
    button(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(key(DIK_LEFT), 0x80);
}

// Without a controller nothing reads the joysticks at every look at the
// events: a joystick that is no controller (here one the test holds open,
// whose reads it counts) is read at most once in the hundred looks of a
// quick burst of passes, where SDL would read it at each. Once a
// controller is plugged in, every look reads them.
TEST_F(SdlControllerTest, JoysticksAreReadOnlyWhileAControllerIsOpen) {
    static int reads = 0;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_THROTTLE;
    desc.naxes = 1;
    desc.name = "virtual throttle";
    desc.Update = [](void*) { ++reads; };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_FALSE(SDL_IsGameController(index));
    SDL_Joystick* throttle = SDL_JoystickOpen(index);
    ASSERT_NE(throttle, nullptr) << SDL_GetError();

    device_->pumpEvents();
    reads = 0;
    for (int i = 0; i < 100; ++i)
        device_->pumpEvents();
    EXPECT_LE(reads, 1) << "the joysticks were read without a controller";

    plug(0);
    device_->pumpEvents();
    reads = 0;
    for (int i = 0; i < 100; ++i)
        device_->pumpEvents();
    EXPECT_GE(reads, 100) << "an open controller was not read at each look";
    SDL_JoystickClose(throttle);
}

TEST_F(SdlControllerTest, TheStickMovesTheCrosshairTheTriggerFires) {
    plug(0);
    device_->pumpEvents();
    axis(0, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    axis(0, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    device_->readMouse();
    pass(50);
    standin::MouseRead read = device_->readMouse();
    EXPECT_GT(read.dx, 0);
    EXPECT_LT(read.dy, 0);
    EXPECT_FALSE(read.leftDown);

    axis(0, SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(0, SDL_CONTROLLER_AXIS_LEFTY, 0);
    device_->readMouse();
    pass(20);
    read = device_->readMouse();
    EXPECT_EQ(read.dx, 0);
    EXPECT_EQ(read.dy, 0);

    axis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_TRUE(device_->readMouse().leftDown);
    axis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    EXPECT_FALSE(device_->readMouse().leftDown);
}

} // namespace
