// Conversions between the stand-in's RGB565 pixels and 8-bit channels: every
// widening and narrowing of RGB565 in the project goes through these.
#pragma once

#include <cstdint>

namespace standin {

// One RGB565 pixel widened to 32-bit 0xFFRRGGBB. Each channel's top bits are
// repeated in its new low bits, so black stays black and full intensity
// becomes 255.
inline uint32_t WidenRgb565(uint16_t pixel) {
    const uint32_t r = pixel >> 11, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// 8-bit channels narrowed to RGB565 by truncating each, so that (0,255,0) and
// (0,252,0) both become pure green 0x07E0.
inline uint16_t NarrowToRgb565(uint32_t red, uint32_t green, uint32_t blue) {
    return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

// Widens `count` RGB565 pixels as WidenRgb565 does, for a display of the
// 0xFFRRGGBB format (vectorised).
void ExpandToXrgb8888(const uint16_t* source, uint32_t* target, int count);

// The same, with each pixel's bytes in memory in the order red, green, blue,
// alpha, as a browser canvas's image data holds them (vectorised).
void ExpandToRgbaBytes(const uint16_t* source, uint32_t* target, int count);

} // namespace standin
