/*
 * Keeps one finger's target pixel and turns it into motion for the crosshair. handle sets the
 * target and holds or releases the button; takeMotion measures the way there without using it up.
 * afterRead ends the aim, so it must come after takeMotion in a read.
 */
#include "touch_source.h"

#include <algorithm>
#include <cmath>

namespace standin {

bool TouchSource::ScreenPixel(const PicturePlace& place, float atX, float atY, int* x, int* y) {
    const double windowX = double(atX) * place.windowWidth - place.left;
    const double windowY = double(atY) * place.windowHeight - place.top;
    const bool inside =
        windowX >= 0 && windowY >= 0 && windowX <= place.width && windowY <= place.height;
    const double w = std::max(place.width, 1), h = std::max(place.height, 1);
    // With a picture 1024 wide shown 1440 wide at left 240 in a 1920 window, atX 0.5 gives 720,
    // then pixel 512. The far edge counts as inside, so the clamp brings 1024 back to 1023.
    const int px = int(std::floor(windowX * place.pictureWidth / w));
    const int py = int(std::floor(windowY * place.pictureHeight / h));
    *x = std::clamp(px, 0, std::max(place.pictureWidth - 1, 0));
    *y = std::clamp(py, 0, std::max(place.pictureHeight - 1, 0));
    return inside;
}

void TouchSource::aimAt(const InputEvent& event) {
    ScreenPixel(place_, event.atX, event.atY, &targetX_, &targetY_);
}

bool TouchSource::handle(const InputEvent& event, PressedInputs& pressed) {
    const bool held = aiming_ && !lifted_;
    switch (event.kind) {
    case InputEvent::Kind::FingerDown: {
        int x = 0, y = 0;
        if (held || !ScreenPixel(place_, event.atX, event.atY, &x, &y))
            return true;
        aiming_ = true;
        lifted_ = false;
        finger_ = event.finger;
        aimAt(event);
        pressed.holdButton(true);
        return true;
    }
    case InputEvent::Kind::FingerMotion:
        if (held && event.finger == finger_)
            aimAt(event);
        return true;
    case InputEvent::Kind::FingerUp:
        // aiming_ stays set, so a tap that ended before the read still has its target.
        if (held && event.finger == finger_) {
            aimAt(event);
            lifted_ = true;
            pressed.holdButton(false);
        }
        return true;
    default:
        return false;
    }
}

bool TouchSource::takeMotion(CrosshairAt crosshair, int32_t* dx, int32_t* dy) const {
    if (!aiming_)
        return false;
    *dx = std::clamp(targetX_, crosshair.left, crosshair.right) - crosshair.x;
    *dy = std::clamp(targetY_, crosshair.top, crosshair.bottom) - crosshair.y;
    return true;
}

// Until the button reads up, the lifted finger's place still steers the crosshair.
void TouchSource::afterRead(bool buttonDown) {
    if (lifted_ && !buttonDown)
        forget();
}

} // namespace standin
