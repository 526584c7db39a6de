#include "window_icon.h"

#include <SDL.h>

// Generated into the build's icon folder by kastellon-assetgen --icon.
#include <kastellon_icon.h>

namespace standin {

void SetWindowIcon(SDL_Window* window) {
    if (!window)
        return;
    // SDL copies the pixels into the window's property; the surface only
    // describes the constant table for that call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(kKastellonIconPixels), kKastellonIconSize, kKastellonIconSize, 32,
        kKastellonIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

} // namespace standin
