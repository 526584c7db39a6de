// The display with its flipping chain, the clipper, the black fill, and the
// keyboard and mouse devices: created at start-up, released at the end. A
// display that lost its surfaces (another program took the screen) is
// restored with its pictures, and input devices that lost the window's focus
// are acquired again.
#include "platform/platform.h"

#include "state/game_state.h"

#include <cstring>

LPDIRECTDRAW directDraw = NULL;
LPDIRECTDRAWSURFACE primarySurface = NULL;
LPDIRECTDRAWSURFACE backBuffer = NULL;
LPDIRECTDRAWCLIPPER clipper = NULL;
DDBLTFX clearFx;
LPDIRECTINPUT8A directInput = NULL;
LPDIRECTINPUTDEVICE8A keyboardDevice = NULL;
LPDIRECTINPUTDEVICE8A mouseDevice = NULL;
const char* startupError = NULL;

int InitDirectX(HWND window) {
    if (DirectDrawCreate(NULL, &directDraw, NULL) != DD_OK) {
        startupError = "Kastellon cannot start: no display was found to show the game on.";
        return 0;
    }
    if (directDraw->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT |
                                                    DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX) != DD_OK) {
        startupError = "Kastellon cannot start: the display cannot be taken over for "
                       "full-screen play.";
        return 0;
    }
    if (directDraw->SetDisplayMode(screenWidth, screenHeight, 16) != DD_OK) {
        startupError = "Kastellon cannot start: the display refused the screen mode the game "
                       "needs (1024 x 768 pixels in 16-bit colour).";
        return 0;
    }

    DDSURFACEDESC surfaceDesc;
    memset(&surfaceDesc, 0, sizeof(surfaceDesc));
    surfaceDesc.dwSize = sizeof(surfaceDesc);
    surfaceDesc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    surfaceDesc.dwBackBufferCount = 1;
    surfaceDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    if (directDraw->CreateSurface(&surfaceDesc, &primarySurface, NULL) != DD_OK) {
        startupError = "Kastellon cannot start: the display cannot hold the game's screen.";
        return 0;
    }

    memset(&clearFx, 0, sizeof(clearFx));
    clearFx.dwSize = sizeof(clearFx);
    clearFx.dwFillColor = 0;

    DDSCAPS backBufferCaps;
    backBufferCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_VIDEOMEMORY;
    if (primarySurface->GetAttachedSurface(&backBufferCaps, &backBuffer) != DD_OK) {
        startupError = "Kastellon cannot start: the display cannot hold the game's screen.";
        return 0;
    }

    // Input set-up is not checked: the game plays on whatever the devices
    // give. A device that could not be made stays null and is never read.
    DirectInput8Create(GetModuleHandleA(NULL), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                       (LPVOID*)&directInput, NULL);
    if (directInput != NULL) {
        directInput->CreateDevice(GUID_SysKeyboard, &keyboardDevice, NULL);
        directInput->CreateDevice(GUID_SysMouse, &mouseDevice, NULL);
    }
    if (keyboardDevice != NULL) {
        keyboardDevice->SetDataFormat(&c_dfDIKeyboard);
        keyboardDevice->SetCooperativeLevel(window, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE);
        keyboardDevice->Acquire();
    }
    if (mouseDevice != NULL) {
        mouseDevice->SetDataFormat(&c_dfDIMouse);
        mouseDevice->SetCooperativeLevel(window, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE);
        mouseDevice->Acquire();
    }
    return 1;
}

void PollInput() {
    // The keyboard is acquired again after every read, so it delivers again
    // once the window is back in front. A failed read leaves no keys down.
    if (keyboardDevice != NULL) {
        if (keyboardDevice->GetDeviceState(sizeof(keyboardState), keyboardState) != DI_OK)
            memset(keyboardState, 0, sizeof(keyboardState));
        keyboardDevice->Acquire();
    }
    PollMouse();
}

// Every screen reads the mouse once a pass before it draws, so a display
// lost during the last pass is brought back here. A failed read (the window
// lost the focus) leaves no motion and no button, and the mouse is acquired
// again, which succeeds once the window is back in front.
void PollMouse() {
    RestoreLostSurfaces();
    if (mouseDevice != NULL) {
        if (mouseDevice->GetDeviceState(sizeof(DIMOUSESTATE), &mouseState) != DI_OK) {
            memset(&mouseState, 0, sizeof(mouseState));
            mouseDevice->Acquire();
        }
    }
}

// Another program that took the screen left every surface lost: once the
// display is back the flipping chain is restored and every picture loaded
// again, once per loss. Until then blits and flips fail and nothing is shown.
void RestoreLostSurfaces() {
    if (primarySurface == NULL || primarySurface->IsLost() != DDERR_SURFACELOST)
        return;
    if (primarySurface->Restore() != DD_OK)
        return;
    ReloadImages();
}

int InitClipper() {
    struct {
        RGNDATAHEADER header;
        RECT rect;
    } clipList;

    if (directDraw->CreateClipper(0, &clipper, NULL) != DD_OK) {
        startupError = "Kastellon cannot start: the display cannot clip the game's pictures.";
        return 0;
    }
    clipList.header.dwSize = sizeof(RGNDATAHEADER);
    clipList.header.iType = RDH_RECTANGLES;
    clipList.header.nCount = 1;
    clipList.header.nRgnSize = 0;
    SetRect(&clipList.header.rcBound, 0, 0, screenWidth, screenHeight);
    SetRect(&clipList.rect, 0, 0, screenWidth, screenHeight);
    clipper->SetClipList((LPRGNDATA)&clipList, 0);
    backBuffer->SetClipper(clipper);
    return 1;
}

void ReleaseDirectX() {
    if (clipper != NULL) {
        clipper->Release();
        clipper = NULL;
    }
    if (backBuffer != NULL) {
        backBuffer->Release();
        backBuffer = NULL;
    }
    if (primarySurface != NULL) {
        primarySurface->Release();
        primarySurface = NULL;
    }
    if (directDraw != NULL) {
        directDraw->Release();
        directDraw = NULL;
    }
    if (keyboardDevice != NULL) {
        keyboardDevice->Unacquire();
        keyboardDevice->Release();
        keyboardDevice = NULL;
    }
    if (mouseDevice != NULL) {
        mouseDevice->Unacquire();
        mouseDevice->Release();
        mouseDevice = NULL;
    }
}
