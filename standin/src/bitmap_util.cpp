// The bitmap utility: a BMP file into a new offscreen RGB565 surface of the
// picture's own size. SDL's BMP reader decodes every variant a paint program
// writes (1, 4, 8, 24 and 32 bits, RLE or not, bottom-up or top-down); the
// pixels are then turned into RGB565 by truncating each channel, so that
// (0,255,0) and (0,252,0) both become pure green 0x07E0.
#include <bitmap_util.h>

#include <standin/fail.h>
#include <standin/surface_access.h>

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

uint16_t ToRgb565(uint32_t argb) {
    uint32_t r = (argb >> 16) & 0xFF;
    uint32_t g = (argb >> 8) & 0xFF;
    uint32_t b = argb & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The picture as 32-bit ARGB, whatever the file's layout; null when the file
// cannot be read or decoded.
SdlSurface DecodeBmp(const char* name) {
    SdlSurface decoded(SDL_LoadBMP(name));
    if (!decoded)
        return nullptr;
    return SdlSurface(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

} // namespace

LPDIRECTDRAWSURFACE LoadBitmapSurface(LPDIRECTDRAW directDraw, LPCSTR name, int width, int height) {
    if (width != 0 || height != 0)
        standin::Unsupported("LoadBitmapSurface",
                             "only the picture's own size (0, 0) is supported");
    if (name == nullptr)
        return nullptr;

    SdlSurface picture = DecodeBmp(name);
    if (!picture || picture->w <= 0 || picture->h <= 0)
        return nullptr;

    LPDIRECTDRAWSURFACE surface =
        standin::CreateOffscreenSurface(directDraw, picture->w, picture->h);
    if (surface == nullptr)
        return nullptr;

    standin::SurfacePixels target = standin::PixelsOf(surface);
    if (SDL_MUSTLOCK(picture.get()))
        SDL_LockSurface(picture.get());
    const auto* sourceBytes = static_cast<const uint8_t*>(picture->pixels);
    for (int y = 0; y < picture->h; y++) {
        const auto* sourceRow = reinterpret_cast<const uint32_t*>(sourceBytes + y * picture->pitch);
        uint16_t* targetRow = target.pixels + static_cast<size_t>(y) * target.pitch;
        for (int x = 0; x < picture->w; x++)
            targetRow[x] = ToRgb565(sourceRow[x]);
    }
    if (SDL_MUSTLOCK(picture.get()))
        SDL_UnlockSurface(picture.get());

    standin::SetSurfaceName(surface, name);
    return surface;
}
