/*
 * Turns controller events into held keys, a held mouse button and crosshair motion. Each connected
 * controller has a Pad with its stick position and held buttons, and button changes go through the
 * role table to PressedInputs. Motion is speed times elapsed time: it is added to one sum shared
 * by all sticks before a stick changes and at each read, and takeMotion hands the sum over and
 * clears it.
 */
#include "controller_source.h"

#include <dinput.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace standin {

// A button listed under several jobs keeps the last one set here, so one in both padFire and
// padBack taps Escape. If a held button changed roles, its release would go to the new role and
// leave the old hold in place.
void ControllerSource::setBindings(const Bindings& bindings) {
    std::fill(std::begin(roles_), std::end(roles_), kNone);
    for (PadButton button : bindings.padFire)
        roles_[int(button)] = kFire;
    for (PadButton button : bindings.padPanLeft)
        roles_[int(button)] = kLeft;
    for (PadButton button : bindings.padPanRight)
        roles_[int(button)] = kRight;
    for (PadButton button : bindings.padBack)
        roles_[int(button)] = kEscape;
}

void ControllerSource::setStick(double fullSpeed, int32_t deadZone) {
    fullSpeed_ = fullSpeed;
    // Staying below kFullDeflection keeps the divisor in stickVelocity at 1 or more.
    deadZone_ = std::clamp(deadZone, 0, kFullDeflection - 1);
}

void ControllerSource::stickVelocity(int32_t x, int32_t y, double* vx, double* vy) const {
    *vx = *vy = 0;
    const double length = std::hypot(double(x), double(y));
    if (length <= deadZone_)
        return;
    // From nothing at the dead zone's edge to full speed, slowly at first
    // so that small pushes aim finely.
    double share = (length - deadZone_) / (kFullDeflection - deadZone_);
    share = std::min(share, 1.0);
    // With the defaults, a stick at (19000, 0) has share 11000 / 22000 = 0.5 and moves at 1024 *
    // 0.25 = 256 pixels a second.
    const double speed = fullSpeed_ * share * share;
    *vx = speed * x / length;
    *vy = speed * y / length;
}

ControllerSource::Pad* ControllerSource::find(int32_t id) {
    for (Pad& pad : pads_)
        if (pad.id == id)
            return &pad;
    return nullptr;
}

void ControllerSource::advance(Pad& pad, uint32_t now) {
    // Times wrap at 32 bits; an event stamped before the last read moves nothing.
    const int32_t elapsed = int32_t(now - pad.since);
    if (elapsed <= 0)
        return;
    pad.since = now;
    double vx, vy;
    stickVelocity(pad.stickX, pad.stickY, &vx, &vy);
    // After a gap of one second only 200 ms count, and the rest is dropped because since has
    // already moved on.
    const double seconds = std::min<uint32_t>(uint32_t(elapsed), kLongestStep) / 1000.0;
    dx_ += vx * seconds;
    dy_ += vy * seconds;
}

void ControllerSource::press(Role role, bool down, PressedInputs& pressed) {
    switch (role) {
    case kFire:
        pressed.holdButton(down);
        break;
    case kLeft:
        pressed.holdKey(DIK_LEFT, down);
        break;
    case kRight:
        pressed.holdKey(DIK_RIGHT, down);
        break;
    case kEscape:
        if (down)
            pressed.tapKey(DIK_ESCAPE);
        break;
    case kNone:
        break;
    }
}

void ControllerSource::button(Pad& pad, PadButton which, bool down, PressedInputs& pressed) {
    bool& held = pad.buttons[int(which)];
    // Only a change is passed on, so a repeated event cannot press twice.
    if (held != down) {
        held = down;
        press(roles_[int(which)], down, pressed);
    }
}

void ControllerSource::releaseAll(Pad& pad, PressedInputs& pressed) {
    for (int i = 0; i < kButtons; ++i)
        button(pad, PadButton(i), false, pressed);
}

bool ControllerSource::handle(const InputEvent& event, PressedInputs& pressed) {
    using Kind = InputEvent::Kind;
    if (event.kind == Kind::PadAdded) {
        if (!find(event.pad)) {
            pads_.push_back(Pad());
            pads_.back().id = event.pad;
            pads_.back().since = event.time;
        }
        return true;
    }
    if (event.kind != Kind::PadRemoved && event.kind != Kind::PadButton &&
        event.kind != Kind::PadAxis)
        return false;
    Pad* pad = find(event.pad);
    if (!pad)
        return true; // a controller never announced, or gone already
    // The time up to this event belongs to the old stick position, so it is counted before the
    // position changes or the pad goes.
    advance(*pad, event.time);
    if (event.kind == Kind::PadRemoved) {
        releaseAll(*pad, pressed);
        pads_.erase(pads_.begin() + (pad - pads_.data()));
    } else if (event.kind == Kind::PadButton) {
        button(*pad, event.button, event.down, pressed);
    } else if (event.axis == PadAxis::LeftX) {
        pad->stickX = event.x;
    } else if (event.axis == PadAxis::LeftY) {
        pad->stickY = event.x;
    } else if (event.axis == PadAxis::LeftTrigger || event.axis == PadAxis::RightTrigger) {
        const PadButton which =
            event.axis == PadAxis::LeftTrigger ? PadButton::LeftTrigger : PadButton::RightTrigger;
        const bool held = pad->buttons[int(which)];
        // Two thresholds stop flicker: at 12000 a held trigger stays held, but a released one
        // stays released.
        button(*pad, which, held ? event.x >= kTriggerUp : event.x >= kTriggerDown, pressed);
    }
    return true;
}

void ControllerSource::takeMotion(uint32_t now, double* dx, double* dy) {
    for (Pad& pad : pads_)
        advance(pad, now);
    *dx += dx_;
    *dy += dy_;
    dx_ = dy_ = 0;
}

// The controllers stay known, but the later release of a button still down then changes nothing.
void ControllerSource::forget() {
    for (Pad& pad : pads_) {
        pad.stickX = pad.stickY = 0;
        std::fill(std::begin(pad.buttons), std::end(pad.buttons), false);
    }
    dx_ = dy_ = 0;
}

} // namespace standin
