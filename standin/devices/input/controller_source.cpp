/*
 * Turns controller events into crosshair motion and held inputs. The state of each announced
 * controller is kept, and changes of its buttons and trigger go on to PressedInputs. Stick motion
 * is summed over time, both before an event changes the state and when takeMotion() collects it.
 * Because PressedInputs counts holders, a press passed on must be matched by one release, which is
 * why repeated states are filtered out.
 */
#include "controller_source.h"

#include <dinput.h>

#include <algorithm>
#include <cmath>

namespace standin {

ControllerSource::Role ControllerSource::RoleOf(PadButton button) {
    switch (button) {
    case PadButton::A:
        return kFire;
    case PadButton::LeftShoulder:
    case PadButton::DpadLeft:
        return kLeft;
    case PadButton::RightShoulder:
    case PadButton::DpadRight:
        return kRight;
    case PadButton::B:
    case PadButton::Back:
    case PadButton::Start:
        return kEscape;
    default:
        return kNone;
    }
}

void ControllerSource::StickVelocity(int32_t x, int32_t y, double* vx, double* vy) {
    *vx = *vy = 0;
    const double length = std::hypot(double(x), double(y));
    if (length <= kDeadZone)
        return;
    // From nothing at the dead zone's edge to full speed, slowly at first
    // so that small pushes aim finely.
    double share = (length - kDeadZone) / (kFullDeflection - kDeadZone);
    share = std::min(share, 1.0);
    // Squaring the share makes x = 19000, y = 0 give (19000 - 8000) / 22000 = 0.5 and so 256
    // pixels a second, not 512.
    const double speed = kFullSpeed * share * share;
    *vx = speed * x / length;
    *vy = speed * y / length;
}

// The result points into pads_, so it holds only until a controller is added or removed.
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
    StickVelocity(pad.stickX, pad.stickY, &vx, &vy);
    // The pad's time has already moved to now, so whatever exceeds kLongestStep is dropped, not
    // carried over to the next read.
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
        // A tap leaves no hold to undo, so the button's release is ignored.
        if (down)
            pressed.tapKey(DIK_ESCAPE);
        break;
    case kNone:
        break;
    }
}

void ControllerSource::releaseAll(Pad& pad, PressedInputs& pressed) {
    for (int i = 0; i < kButtons; ++i)
        if (pad.buttons[i]) {
            pad.buttons[i] = false;
            press(RoleOf(PadButton(i)), false, pressed);
        }
    if (pad.trigger) {
        pad.trigger = false;
        pressed.holdButton(false);
    }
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
    // Motion up to the event is counted with the old stick position, before the event replaces it.
    advance(*pad, event.time);
    if (event.kind == Kind::PadRemoved) {
        releaseAll(*pad, pressed);
        pads_.erase(pads_.begin() + (pad - pads_.data()));
    } else if (event.kind == Kind::PadButton) {
        bool& held = pad->buttons[int(event.button)];
        if (held != event.down) {
            held = event.down;
            press(RoleOf(event.button), event.down, pressed);
        }
    } else if (event.axis == PadAxis::LeftX) {
        pad->stickX = event.x;
    } else if (event.axis == PadAxis::LeftY) {
        pad->stickY = event.x;
    } else if (event.axis == PadAxis::RightTrigger) {
        // Two thresholds keep a trigger resting near one of them from flickering: at 12000 a
        // pressed trigger stays pressed and a released one stays released.
        const bool down = pad->trigger ? event.x >= kTriggerUp : event.x >= kTriggerDown;
        if (down != pad->trigger) {
            pad->trigger = down;
            pressed.holdButton(down);
        }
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

// Controllers stay in the list and no release goes to PressedInputs. A stick still pushed moves
// nothing until its next axis event.
void ControllerSource::forget() {
    for (Pad& pad : pads_) {
        pad.stickX = pad.stickY = 0;
        pad.trigger = false;
        std::fill(std::begin(pad.buttons), std::end(pad.buttons), false);
    }
    dx_ = dy_ = 0;
}

} // namespace standin
