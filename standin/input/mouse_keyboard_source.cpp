/*
 * Turns key and button events into holds on the shared PressedInputs, and sums mouse motion until
 * takeMotion hands it out. The tables setBindings fills decide what a key or button holds. keys_
 * and buttons_ remember what is down, so a press adds one holder and its release takes that one
 * away.
 */
#include "mouse_keyboard_source.h"

#include <dinput.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace standin {

void MouseKeyboardSource::setBindings(const Bindings& bindings) {
    for (int code = 0; code < 256; ++code)
        gameKey_[code] = uint8_t(code);
    // The game's own keys act only where they are bound.
    gameKey_[DIK_LEFT] = gameKey_[DIK_RIGHT] = gameKey_[DIK_ESCAPE] = 0;
    // Filled in after the clearing above, or an arrow bound to itself would stay 0. A key in two
    // lists takes the later one.
    for (uint8_t code : bindings.keyPanLeft)
        gameKey_[code] = DIK_LEFT;
    for (uint8_t code : bindings.keyPanRight)
        gameKey_[code] = DIK_RIGHT;
    for (uint8_t code : bindings.keyEscape)
        gameKey_[code] = DIK_ESCAPE;
    std::fill(std::begin(fires_), std::end(fires_), false);
    for (MouseButton button : bindings.mouseFire)
        fires_[int(button)] = true;
}

bool MouseKeyboardSource::handle(const InputEvent& event, PressedInputs& pressed) {
    switch (event.kind) {
    case InputEvent::Kind::Key:
        // A repeated down is dropped: it would count a second holder, which a single up could not
        // release.
        if (event.code && keys_[event.code] != event.down) {
            keys_[event.code] = event.down;
            if (const uint8_t key = gameKey_[event.code])
                pressed.holdKey(key, event.down);
        }
        return true;
    case InputEvent::Kind::MouseMotion:
        dx_ += event.x;
        dy_ += event.y;
        return true;
    case InputEvent::Kind::MouseButton:
        if (event.code < kMouseButtons && buttons_[event.code] != event.down) {
            buttons_[event.code] = event.down;
            if (fires_[event.code])
                pressed.holdButton(event.down);
        }
        return true;
    default:
        return false;
    }
}

void MouseKeyboardSource::takeMotion(int32_t* dx, int32_t* dy) {
    if (speed_ == 1.0) {
        *dx += dx_;
        *dy += dy_;
    } else {
        // At speed 0.5 a motion of 3 makes 1.5: 1 goes out, 0.5 is kept, and the next 3 gives 2.
        const double x = dx_ * speed_ + restX_, y = dy_ * speed_ + restY_;
        const double wholeX = std::trunc(x), wholeY = std::trunc(y);
        restX_ = x - wholeX;
        restY_ = y - wholeY;
        *dx += int32_t(wholeX);
        *dy += int32_t(wholeY);
    }
    dx_ = dy_ = 0;
}

void MouseKeyboardSource::forget() {
    std::fill(std::begin(keys_), std::end(keys_), false);
    std::fill(std::begin(buttons_), std::end(buttons_), false);
    dx_ = dy_ = 0;
    restX_ = restY_ = 0;
}

} // namespace standin
