// Game controllers, any number at once, in the standard layout:
//   the left stick moves the crosshair, faster the further it is pushed
//   (nothing inside a dead zone around the centre; pushed all the way, it
//   crosses the 1024-pixel screen in about a second), worked out from the
//   time between reads so that the speed does not depend on the frame rate;
//   the buttons do what the bindings say (by default A or the right trigger
//   is the left mouse button, the shoulder buttons and the D-pad's left and
//   right are the arrow keys, and B, Back and Start tap Escape); a trigger
//   counts as a button pressed when pulled half way.
// A controller that goes away leaves nothing held.
#pragma once

#include "bindings.h"
#include "input_event.h"
#include "pressed_inputs.h"

#include <vector>

namespace standin {

class ControllerSource {
  public:
    // Nothing bound until setBindings.
    ControllerSource() { setBindings(Bindings()); }

    static constexpr int32_t kDeadZone = 8000;        // of the stick's 32767, by default
    static constexpr int32_t kFullDeflection = 30000; // counts as pushed all the way
    static constexpr double kFullSpeed = 1024.0;  // pixels a second, pushed all the way, by default
    static constexpr uint32_t kLongestStep = 200; // ms of motion one read counts at most
    static constexpr int32_t kTriggerDown = 16384; // the right trigger presses here...
    static constexpr int32_t kTriggerUp = 8192;    // ...and lets go below here

    // False for an event that is not a controller's.
    bool handle(const InputEvent& event, PressedInputs& pressed);
    // Adds the crosshair motion of every stick up to `now`, in pixels.
    void takeMotion(uint32_t now, double* dx, double* dy);
    // Holds and stick positions forgotten (PressedInputs is cleared beside it).
    void forget();

    // Only while nothing is held (the mapper releases everything first).
    void setBindings(const Bindings& bindings);
    // The stick's speed pushed all the way, in pixels a second, and its dead
    // zone (below kFullDeflection).
    void setStick(double fullSpeed, int32_t deadZone);

    // The crosshair's speed in pixels a second for a stick at (x, y).
    void stickVelocity(int32_t x, int32_t y, double* vx, double* vy) const;

  private:
    enum Role : uint8_t { kNone, kFire, kLeft, kRight, kEscape };
    static constexpr int kButtons = int(PadButton::Other) + 1;

    struct Pad {
        int32_t id = 0;
        int32_t stickX = 0, stickY = 0;
        uint32_t since = 0; // the stick's motion is counted up to here
        bool buttons[kButtons] = {};
    };

    Pad* find(int32_t id);
    void button(Pad& pad, PadButton which, bool down, PressedInputs& pressed);
    void advance(Pad& pad, uint32_t now);
    void press(Role role, bool down, PressedInputs& pressed);
    void releaseAll(Pad& pad, PressedInputs& pressed);

    Role roles_[kButtons] = {};
    double fullSpeed_ = kFullSpeed;
    int32_t deadZone_ = kDeadZone;
    std::vector<Pad> pads_;
    double dx_ = 0, dy_ = 0; // motion not yet taken
};

} // namespace standin
