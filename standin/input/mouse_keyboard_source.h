// The mouse and the keyboard as the game reads them through DirectInput:
// relative motion, the left button, and keys by DirectInput code. Keys are
// held as long as they are down; auto-repeat has been left out before the
// events reach here.
//
// The bindings say which keys pan and go back and which mouse buttons fire:
// a bound key holds the arrow or Escape the game reads, an arrow or Escape
// that is bound to nothing does nothing, and every other key is handed on
// as itself. The mouse's speed is a factor on its motion (1 is the motion
// as read); what falls short of a whole pixel is kept for the next read.
#pragma once

#include "bindings.h"
#include "input_event.h"
#include "pressed_inputs.h"

namespace standin {

class MouseKeyboardSource {
  public:
    // Nothing bound until setBindings.
    MouseKeyboardSource() { setBindings(Bindings()); }

    // False for an event that is not the mouse's or the keyboard's.
    bool handle(const InputEvent& event, PressedInputs& pressed);
    // Adds the motion since the last call.
    void takeMotion(int32_t* dx, int32_t* dy);
    // Holds and motion forgotten (PressedInputs is cleared beside it); the
    // bindings and the speed stay.
    void forget();

    // Only while nothing is held (the mapper releases everything first).
    void setBindings(const Bindings& bindings);
    void setSpeed(double factor) { speed_ = factor; }

  private:
    static constexpr int kMouseButtons = int(MouseButton::X2) + 1;

    uint8_t gameKey_[256] = {}; // the key the game reads for each key; 0 for none
    bool fires_[kMouseButtons] = {};
    bool keys_[256] = {};
    bool buttons_[kMouseButtons] = {};
    int32_t dx_ = 0, dy_ = 0;
    double speed_ = 1.0;
    double restX_ = 0, restY_ = 0; // scaled motion short of a whole pixel
};

} // namespace standin
