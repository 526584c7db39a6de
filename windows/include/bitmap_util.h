// The bitmap utility: loads a BMP picture into a new offscreen DirectDraw
// surface of the picture's own size, converted to the display's format.
#pragma once

#include <windows.h>
#include <ddraw.h>

// Width and height 0 mean the picture's own size. Returns null when the
// picture can be loaded neither from a bitmap resource of that name nor from
// the file, or when the surface cannot be made; the caller owns the surface.
LPDIRECTDRAWSURFACE LoadBitmapSurface(LPDIRECTDRAW directDraw, LPCSTR name, int width, int height);
