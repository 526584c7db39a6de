// Browser-only parts of the SDL device (web_platform.cpp).
#pragma once

#include <cstdint>

namespace standin {

// Puts one RGB565 frame (pitch in pixels) onto the page's canvas, widened to
// the canvas's 8-bit RGBA, with a single putImageData of the rows that
// changed. `unchanged` tells whether the canvas already showed that frame.
// False when the page has no canvas.
bool PresentToCanvas(const uint16_t* pixels, int pitch, int width, int height, bool* unchanged);

// True while the page's tab is hidden (another tab in front, the window
// minimised).
bool PageHidden();

// Returns once input has reached the page (a key, the mouse, a finger, the
// focus, the tab shown or hidden, a gamepad plugged in or out), or after
// `longestMs`; the page runs meanwhile.
void WaitForInput(uint32_t longestMs);

} // namespace standin
