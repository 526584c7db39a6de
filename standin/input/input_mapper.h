// Every input source feeding what the game reads through DirectInput: keys
// by DirectInput code, relative mouse motion and the left button, each key
// and the button through a press latch so that no press between two reads is
// lost. Events come in as plain data (input_event.h) with their time; the
// mapper has no window and knows nothing of SDL, so a test drives it with a
// table of events and reads.
//
// A source is a unit of its own (mouse_keyboard_source.h,
// controller_source.h): it takes the events that are its own, holds keys and
// the button in the shared PressedInputs, and hands over its motion when
// the mouse is read. The window's focus belongs to the mapper: losing it
// lets go of everything every source holds. While a finger aims
// (touch_source.h), its motion is the only motion a read returns: added to
// the mouse's or a stick's it would miss the finger.
#pragma once

#include "controller_source.h"
#include "input_event.h"
#include "mouse_keyboard_source.h"
#include "pressed_inputs.h"
#include "touch_source.h"

#include <standin/input_reads.h>

namespace standin {

class InputMapper {
  public:
    void handle(const InputEvent& event);

    // What readKeyboard and readMouse return; `now` on the events' clock,
    // `crosshair` where the game's crosshair is now (for touch).
    void readKeys(uint8_t keys[256]);
    MouseRead readMouse(uint32_t now, CrosshairAt crosshair = CrosshairAt());
    // Where the picture is shown, for the fingers on it.
    void setPicturePlace(const PicturePlace& place) { touch_.setPicturePlace(place); }
    // Motion so far is dropped (the pointer was away in a message box).
    void dropMotion(uint32_t now);

    // What the player chose (bindings.h); changing the bindings lets go of
    // everything held, as a focus loss does, without counting as one.
    void setBindings(const Bindings& bindings);
    void setMouseSpeed(double factor) { mouseKeyboard_.setSpeed(factor); }
    void setStick(double fullSpeed, int32_t deadZone) {
        controllers_.setStick(fullSpeed, deadZone);
    }

    bool hasFocus() const { return focus_; }
    uint32_t focusLosses() const { return focusLosses_; }

  private:
    void loseFocus();
    void releaseAll();

    PressedInputs pressed_;
    MouseKeyboardSource mouseKeyboard_;
    ControllerSource controllers_;
    TouchSource touch_;
    bool focus_ = true;
    uint32_t focusLosses_ = 0;
    double restX_ = 0, restY_ = 0; // the controllers' motion short of a whole pixel
};

} // namespace standin
