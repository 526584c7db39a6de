/*
 * Joins mouse, keyboard, touch and controllers into the one keyboard and mouse the game reads.
 * Events update the sources and the shared pressed_, and the reads collect what is held and the
 * motion since the last read. Losing focus or changing the bindings clears them all, so no hold
 * outlives either.
 */
#include "input_mapper.h"

#include <cmath>
#include <cstring>

namespace standin {

void InputMapper::handle(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::FocusGained:
        focus_ = true;
        return;
    case InputEvent::Kind::FocusLost:
        loseFocus();
        return;
    default:
        break;
    }
    if (!mouseKeyboard_.handle(event, pressed_) && !touch_.handle(event, pressed_))
        controllers_.handle(event, pressed_);
}

void InputMapper::loseFocus() {
    if (focus_)
        ++focusLosses_;
    focus_ = false;
    releaseAll();
}

void InputMapper::setBindings(const Bindings& bindings) {
    // Must come first: a hold has to end under the bindings that began it.
    releaseAll();
    mouseKeyboard_.setBindings(bindings);
    controllers_.setBindings(bindings);
}

void InputMapper::releaseAll() {
    pressed_.releaseAll();
    mouseKeyboard_.forget();
    controllers_.forget();
    touch_.forget();
    restX_ = restY_ = 0;
}

void InputMapper::readKeys(uint8_t keys[256]) {
    if (focus_)
        pressed_.readKeys(keys);
    else
        std::memset(keys, 0, 256);
}

MouseRead InputMapper::readMouse(uint32_t now, CrosshairAt crosshair) {
    MouseRead read;
    mouseKeyboard_.takeMotion(&read.dx, &read.dy);
    double padX = restX_, padY = restY_;
    controllers_.takeMotion(now, &padX, &padY);
    const double wholeX = std::trunc(padX), wholeY = std::trunc(padY);
    // The fraction waits for the next read: at 0.6 pixels a read, the first gives 0 and the second
    // 1, with 0.2 left.
    restX_ = padX - wholeX;
    restY_ = padY - wholeY;
    // The motion was taken above all the same, so none gathered without focus appears once it
    // returns.
    if (!focus_) {
        restX_ = restY_ = 0;
        return MouseRead();
    }
    read.dx += int32_t(wholeX);
    read.dy += int32_t(wholeY);
    int32_t touchX = 0, touchY = 0;
    if (touch_.takeMotion(crosshair, &touchX, &touchY)) {
        read.dx = touchX;
        read.dy = touchY;
        restX_ = restY_ = 0;
    }
    read.leftDown = pressed_.readButton();
    touch_.afterRead(read.leftDown);
    return read;
}

void InputMapper::dropMotion(uint32_t now) {
    int32_t dx = 0, dy = 0;
    mouseKeyboard_.takeMotion(&dx, &dy);
    double padX = 0, padY = 0;
    controllers_.takeMotion(now, &padX, &padY);
    restX_ = restY_ = 0;
}

} // namespace standin
