/*
 * Sums relative mouse motion until it is taken, and passes key and button changes on to
 * PressedInputs, remembering each state to tell a change from a repeat.
 */
#include "mouse_keyboard_source.h"

namespace standin {

bool MouseKeyboardSource::handle(const InputEvent& event, PressedInputs& pressed) {
    switch (event.kind) {
    case InputEvent::Kind::Key:
        // Code 0 is dropped, and a repeated state must not count as a second holder.
        if (event.code && keys_[event.code] != event.down) {
            keys_[event.code] = event.down;
            pressed.holdKey(event.code, event.down);
        }
        return true;
    case InputEvent::Kind::MouseMotion:
        dx_ += event.x;
        dy_ += event.y;
        return true;
    case InputEvent::Kind::MouseButton:
        if (button_ != event.down) {
            button_ = event.down;
            pressed.holdButton(event.down);
        }
        return true;
    default:
        return false;
    }
}

void MouseKeyboardSource::takeMotion(int32_t* dx, int32_t* dy) {
    *dx += dx_;
    *dy += dy_;
    dx_ = dy_ = 0;
}

} // namespace standin
