// Plain pixel routines on RGB565 memory: fill, copy, keyed copy and stretch.
// They know nothing of DirectDraw; the surface logic clips and calls them.
#pragma once

#include <cstdint>

namespace standin {

struct PixelRect {
    int left, top, right, bottom; // right and bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
};

PixelRect Intersect(const PixelRect& a, const PixelRect& b);

// Fills `area` of the target with one colour.
void FillPixels(uint16_t* target, int targetPitch, const PixelRect& area, uint16_t colour);

// Draws the whole source (srcWidth x srcHeight) stretched into `place` on the
// target, writing only the pixels inside `visible` (a part of `place`).
// Target column x takes source column (x - place.left) * srcWidth / place.width(),
// rows likewise, so clipping never changes which source pixel lands where.
// With `keyed`, source pixels from keyLow to keyHigh are skipped.
struct StretchJob {
    uint16_t* target;
    int targetPitch;
    PixelRect place;
    PixelRect visible;
    const uint16_t* source;
    int sourcePitch;
    int sourceWidth;
    int sourceHeight;
    bool keyed;
    uint16_t keyLow;
    uint16_t keyHigh;
};
void DrawPixels(const StretchJob& job);

} // namespace standin
