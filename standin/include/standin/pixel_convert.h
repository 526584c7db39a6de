// Pixel conversions a device needs to show the stand-in's RGB565 surfaces.
#pragma once

#include <cstdint>

namespace standin {

// Widens `count` RGB565 pixels to 32-bit 0xFFRRGGBB for a display of that
// format. Each channel's top bits are repeated in its new low bits, so black
// stays black and full intensity becomes 255.
void ExpandToXrgb8888(const uint16_t* source, uint32_t* target, int count);

} // namespace standin
