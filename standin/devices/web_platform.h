// Browser-only parts of the SDL device (web_platform.cpp).
#pragma once

#include <cstdint>

namespace standin {

// Puts one RGB565 frame (pitch in pixels) onto the page's canvas, widened to
// the canvas's 8-bit RGBA once, with a single putImageData. False when the
// page has no canvas.
bool PresentToCanvas(const uint16_t* pixels, int pitch, int width, int height);

} // namespace standin
