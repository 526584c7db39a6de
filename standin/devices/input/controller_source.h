// Game controllers, any number at once, in the standard layout:
//   the left stick moves the crosshair, faster the further it is pushed
//   (nothing inside a dead zone around the centre; pushed all the way, it
//   crosses the 1024-pixel screen in about a second), worked out from the
//   time between reads so that the speed does not depend on the frame rate;
//   A or the right trigger is the left mouse button;
//   the shoulder buttons and the D-pad's left and right are the arrow keys;
//   B, Back and Start tap Escape.
// A controller that goes away leaves nothing held.
#pragma once

#include "input_event.h"
#include "pressed_inputs.h"

#include <vector>

namespace standin {

class ControllerSource {
  public:
    static constexpr int32_t kDeadZone = 8000;        // of the stick's 32767
    static constexpr int32_t kFullDeflection = 30000; // counts as pushed all the way
    static constexpr double kFullSpeed = 1024.0;      // pixels a second, pushed all the way
    static constexpr uint32_t kLongestStep = 200;     // ms of motion one read counts at most
    static constexpr int32_t kTriggerDown = 16384;    // the right trigger presses here...
    static constexpr int32_t kTriggerUp = 8192;       // ...and lets go below here

    // False for an event that is not a controller's.
    bool handle(const InputEvent& event, PressedInputs& pressed);
    // Adds the crosshair motion of every stick up to `now`, in pixels.
    void takeMotion(uint32_t now, double* dx, double* dy);
    // Holds and stick positions forgotten (PressedInputs is cleared beside it).
    void forget();

    // The crosshair's speed in pixels a second for a stick at (x, y).
    static void StickVelocity(int32_t x, int32_t y, double* vx, double* vy);

  private:
    enum Role : uint8_t { kNone, kFire, kLeft, kRight, kEscape };
    static constexpr int kButtons = int(PadButton::Other) + 1;

    struct Pad {
        int32_t id = 0;
        int32_t stickX = 0, stickY = 0;
        uint32_t since = 0; // the stick's motion is counted up to here
        bool trigger = false;
        bool buttons[kButtons] = {};
    };

    static Role RoleOf(PadButton button);
    Pad* find(int32_t id);
    void advance(Pad& pad, uint32_t now);
    void press(Role role, bool down, PressedInputs& pressed);
    void releaseAll(Pad& pad, PressedInputs& pressed);

    std::vector<Pad> pads_;
    double dx_ = 0, dy_ = 0; // motion not yet taken
};

} // namespace standin
