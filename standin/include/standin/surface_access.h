// Access to the software surfaces behind IDirectDrawSurface, for the bitmap
// loader, the devices, tests and benchmarks. The game never uses this.
#pragma once

#include <ddraw.h>

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// A new offscreen RGB565 surface of the given size, filled with black.
// Null when the size is not positive or memory runs out.
LPDIRECTDRAWSURFACE CreateOffscreenSurface(LPDIRECTDRAW directDraw, int width, int height);

// The pixels of a surface: RGB565, `pitch` pixels from one row to the next.
struct SurfacePixels {
    uint16_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * pitch + x]; }
};
SurfacePixels PixelsOf(LPDIRECTDRAWSURFACE surface);

// The name a surface carries in blit traces (the file a picture came from).
void SetSurfaceName(LPDIRECTDRAWSURFACE surface, const std::string& name);
const std::string& SurfaceName(LPDIRECTDRAWSURFACE surface);

// Every Blt onto any surface, in order, while a trace is attached.
struct BlitRecord {
    LPDIRECTDRAWSURFACE target;
    LPDIRECTDRAWSURFACE source; // null for a colour fill (or a blit from a missing picture)
    std::string sourceName;
    bool hasRect; // false: the whole target
    RECT rect;
    DWORD flags;
};
void TraceBlits(std::vector<BlitRecord>* trace); // null stops tracing

// Number of live DirectDraw surfaces (the primary surface, its back buffer
// and every off-screen surface), for tests of set-up, teardown and reloading.
// Clippers and DirectDraw objects are not counted.
int LiveSurfaceCount();

} // namespace standin
