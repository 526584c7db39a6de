// The mouse and the keyboard as the game reads them through DirectInput:
// relative motion, the left button, and keys by DirectInput code. Keys are
// held as long as they are down; auto-repeat has been left out before the
// events reach here.
#pragma once

#include "input_event.h"
#include "pressed_inputs.h"

namespace standin {

class MouseKeyboardSource {
  public:
    // False for an event that is not the mouse's or the keyboard's.
    bool handle(const InputEvent& event, PressedInputs& pressed);
    // Adds the motion since the last call.
    void takeMotion(int32_t* dx, int32_t* dy);
    // Holds and motion forgotten (PressedInputs is cleared beside it).
    void forget() { *this = MouseKeyboardSource(); }

  private:
    bool keys_[256] = {};
    bool button_ = false;
    int32_t dx_ = 0, dy_ = 0;
};

} // namespace standin
