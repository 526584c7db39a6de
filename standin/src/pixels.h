// Plain pixel routines on RGB565 memory: fill, copy, keyed copy and stretch.
// They know nothing of DirectDraw; the surface logic clips and calls them.
#pragma once

#include <standin/pixel_convert.h>

#include <cstdint>
#include <vector>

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

// How the routines run: one pixel at a time on any machine, or with the
// vector instructions of x86-64 (SSE2 always; AVX2 and AVX-512 where the
// processor has them). FillPixels and DrawPixels take the fastest path the
// machine runs; the others stay callable, so that tests can hold every path
// against the rule and benchmarks can compare them. Only the paths that
// PixelPathsOfThisMachine lists may be called.
enum class PixelPath { Portable, Sse2, Avx2, Avx512 };
std::vector<PixelPath> PixelPathsOfThisMachine(); // fastest last
const char* PixelPathName(PixelPath path);
void FillPixelsWith(PixelPath path, uint16_t* target, int targetPitch, const PixelRect& area,
                    uint16_t colour);
void DrawPixelsWith(PixelPath path, const StretchJob& job);

} // namespace standin
