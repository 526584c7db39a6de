// Fingers on the picture, aiming directly: a finger put on the picture puts
// the crosshair's centre under it and holds the left button; the crosshair
// follows it while it slides; lifting it (or the touch being cancelled)
// releases the button, so a tap is one click exactly where it touched.
//
// The game moves its crosshair only by relative motion, so each read sends
// the motion from where the crosshair is now (told by the caller, with the
// crosshair's limits) to the finger, with the finger's place kept inside
// those limits: a motion past them would be dropped. The finger's place is kept until the
// button's release has been read, so a tap begun and ended between two reads
// still moves the crosshair before the click completes.
//
// One finger aims at a time: the first one put on the picture. Others put
// down while it is held do nothing, also after it is lifted; the next finger
// put down aims anew. A finger put down outside the picture (on the bars
// around it) does nothing; one that slides off it aims at the nearest edge.
#pragma once

#include "input_event.h"
#include "picture_place.h"
#include "pressed_inputs.h"

namespace standin {

class TouchSource {
  public:
    void setPicturePlace(const PicturePlace& place) { place_ = place; }

    // False for an event that is not a finger's.
    bool handle(const InputEvent& event, PressedInputs& pressed);
    // The motion that brings the crosshair from `crosshair` to the aiming
    // finger, kept within the crosshair's limits; false (and no motion) when
    // no finger aims.
    bool takeMotion(CrosshairAt crosshair, int32_t* dx, int32_t* dy) const;
    // After each read: once the button reads up, a lifted finger stops aiming.
    void afterRead(bool buttonDown);
    // The finger forgotten (PressedInputs is cleared beside it).
    void forget() { aiming_ = lifted_ = false; }

    // The screen pixel under a place on the window; false when the place is
    // outside the picture (the pixel is then the picture's nearest).
    static bool ScreenPixel(const PicturePlace& place, float atX, float atY, int* x, int* y);

  private:
    void aimAt(const InputEvent& event);

    PicturePlace place_;
    bool aiming_ = false; // a finger's place is where the crosshair goes
    bool lifted_ = false; // ...and that finger is up, the release not yet read
    int64_t finger_ = 0;
    int targetX_ = 0, targetY_ = 0; // the screen pixel under the finger
};

} // namespace standin
