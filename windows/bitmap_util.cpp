// The bitmap utility on Windows: GDI reads the picture (a bitmap resource of
// the program, or else a BMP file) and copies it into a new offscreen
// DirectDraw surface, converting it to the display's pixel format on the way.
#include <bitmap_util.h>

#include <windows.h>
#include <ddraw.h>

#include <cstring>

// A resource of that name first, then the file. Width and height 0 keep the
// picture's own size; other values make GDI stretch it to that size.
static HBITMAP LoadPicture(LPCSTR name, int width, int height) {
    HBITMAP bitmap = (HBITMAP)LoadImageA(GetModuleHandleA(NULL), name, IMAGE_BITMAP, width, height,
                                         LR_CREATEDIBSECTION);
    if (bitmap == NULL)
        bitmap = (HBITMAP)LoadImageA(NULL, name, IMAGE_BITMAP, width, height,
                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    return bitmap;
}

static LPDIRECTDRAWSURFACE CreateOffscreenSurface(LPDIRECTDRAW directDraw, int width, int height) {
    DDSURFACEDESC surfaceDesc;
    memset(&surfaceDesc, 0, sizeof(surfaceDesc));
    surfaceDesc.dwSize = sizeof(surfaceDesc);
    surfaceDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    surfaceDesc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    surfaceDesc.dwWidth = width;
    surfaceDesc.dwHeight = height;

    LPDIRECTDRAWSURFACE surface = NULL;
    if (directDraw->CreateSurface(&surfaceDesc, &surface, NULL) != DD_OK)
        return NULL;
    return surface;
}

// Copies the whole bitmap into the surface through the surface's own device
// context; GDI converts the colours to the surface's format.
static BOOL CopyBitmapToSurface(HBITMAP bitmap, int width, int height,
                                LPDIRECTDRAWSURFACE surface) {
    HDC bitmapDc = CreateCompatibleDC(NULL);
    if (bitmapDc == NULL)
        return FALSE;
    HGDIOBJ previous = SelectObject(bitmapDc, bitmap);

    BOOL copied = FALSE;
    HDC surfaceDc;
    if (surface->GetDC(&surfaceDc) == DD_OK) {
        copied = BitBlt(surfaceDc, 0, 0, width, height, bitmapDc, 0, 0, SRCCOPY);
        surface->ReleaseDC(surfaceDc);
    }

    SelectObject(bitmapDc, previous);
    DeleteDC(bitmapDc);
    return copied;
}

LPDIRECTDRAWSURFACE LoadBitmapSurface(LPDIRECTDRAW directDraw, LPCSTR name, int width, int height) {
    if (directDraw == NULL || name == NULL)
        return NULL;
    HBITMAP bitmap = LoadPicture(name, width, height);
    if (bitmap == NULL)
        return NULL;

    // The surface takes the size of the bitmap as loaded.
    BITMAP info;
    LPDIRECTDRAWSURFACE surface = NULL;
    if (GetObject(bitmap, sizeof(info), &info) != 0)
        surface = CreateOffscreenSurface(directDraw, info.bmWidth, info.bmHeight);

    // A surface whose picture could not be copied in would show whatever its
    // memory held: the picture counts as not loaded.
    if (surface != NULL && !CopyBitmapToSurface(bitmap, info.bmWidth, info.bmHeight, surface)) {
        surface->Release();
        surface = NULL;
    }
    DeleteObject(bitmap);
    return surface;
}
