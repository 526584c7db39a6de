// Platform layer: the display and input objects, and the picture catalogue.
#pragma once

#include <windows.h>
#include <ddraw.h>
#include <dinput.h>

// ---- Display and input objects ----
extern LPDIRECTDRAW directDraw;
extern LPDIRECTDRAWSURFACE primarySurface;
extern LPDIRECTDRAWSURFACE backBuffer;
extern LPDIRECTDRAWCLIPPER clipper;
extern DDBLTFX clearFx; // black fill of the whole back buffer
extern LPDIRECTINPUT8A directInput;
extern LPDIRECTINPUTDEVICE8A keyboardDevice;
extern LPDIRECTINPUTDEVICE8A mouseDevice;

// Start-up of the display: 1 on success; 0 with startupError saying why in
// words for the player.
extern const char* startupError;
int InitDirectX(HWND window);
int InitClipper();
void ReleaseDirectX();

// Input polls: keyboard read, keyboard acquire, mouse read; or the mouse alone.
// The mouse poll first brings back a display that lost its surfaces.
void PollInput();
void PollMouse();
void RestoreLostSurfaces();

// ---- Pictures, one surface per file; null when the file did not load ----
extern LPDIRECTDRAWSURFACE imgHimmel;
extern LPDIRECTDRAWSURFACE imgGras;
extern LPDIRECTDRAWSURFACE imgMauer;
extern LPDIRECTDRAWSURFACE imgMauerKlein;
extern LPDIRECTDRAWSURFACE imgTor;
extern LPDIRECTDRAWSURFACE imgMauerLinks;
extern LPDIRECTDRAWSURFACE imgMauerRechts;
extern LPDIRECTDRAWSURFACE imgTurmmauer;
extern LPDIRECTDRAWSURFACE imgTurmmauerKlein;
extern LPDIRECTDRAWSURFACE imgZinne;
extern LPDIRECTDRAWSURFACE imgZinneKlein;
extern LPDIRECTDRAWSURFACE imgTurmspitze;
extern LPDIRECTDRAWSURFACE imgTurmspitzeKlein;
extern LPDIRECTDRAWSURFACE imgGewehr;
extern LPDIRECTDRAWSURFACE imgFadenkreuz;
extern LPDIRECTDRAWSURFACE imgSchussloch;
extern LPDIRECTDRAWSURFACE imgFelsen;
extern LPDIRECTDRAWSURFACE imgErdmaennchen;
extern LPDIRECTDRAWSURFACE imgErdmaennchenTod;
extern LPDIRECTDRAWSURFACE imgKiste;
extern LPDIRECTDRAWSURFACE imgFallschirm;
extern LPDIRECTDRAWSURFACE imgZahlen[10];
extern LPDIRECTDRAWSURFACE imgSchusszahlen[10];
extern LPDIRECTDRAWSURFACE imgSoldatBlauVorne;
extern LPDIRECTDRAWSURFACE imgSoldatBlauMitte;
extern LPDIRECTDRAWSURFACE imgSoldatBlauHinten;
extern LPDIRECTDRAWSURFACE imgHauptbild;
extern LPDIRECTDRAWSURFACE imgAnleitung;
extern LPDIRECTDRAWSURFACE imgKnopf1;
extern LPDIRECTDRAWSURFACE imgKnopf2;
extern LPDIRECTDRAWSURFACE imgKnopf3;
extern LPDIRECTDRAWSURFACE imgKnopf4;
extern LPDIRECTDRAWSURFACE imgCredits;

extern DDPIXELFORMAT primaryPixelFormat;
extern DDCOLORKEY colorKey;

void LoadImages();
void ReloadImages();
void InitColorKeys();
void ReleaseImages();
