// The one thing the SDL device reads of the game: where its crosshair is.
//
// Touch aims directly (a finger puts the crosshair under it), but the game
// moves its crosshair only by the relative motion it reads from the mouse.
// The motion that brings the crosshair to the finger is therefore worked out
// from where the crosshair is at the moment of the read, as the game holds
// it (crosshairX and crosshairY, its centre in screen pixels, defined with
// the rest of the process-wide state), rather than by keeping a copy of the
// game's crosshair rule here that could drift from it. Only the SDL device's
// own source includes this header; the game's folders know nothing of it.
#pragma once

#include "touch_source.h"

extern int crosshairX;
extern int crosshairY;

namespace standin {

inline CrosshairAt GameCrosshair() {
    return CrosshairAt{::crosshairX, ::crosshairY};
}

} // namespace standin
