// Game shell: the process-wide game state, the entry point with its main
// loop, and the screens around play.
#pragma once

#include <windows.h>
#include <dinput.h>

// ---- Screen and view ----
extern int crosshairX; // crosshair centre, screen pixels; -24 to 1000
extern int crosshairY; // -24 to 744
extern float scrollX;  // pan of the view: a multiple of 10 from -1970 to 0
extern BYTE keyboardState[256];
extern DIMOUSESTATE mouseState;
extern int mouseHeld;    // click latch: the button was seen down
extern int mouseClicked; // click latch: then seen up again
extern DWORD frameStartTick;
extern int screenWidth;
extern int screenHeight;

// ---- Screen flags ----
extern BYTE programRunning;
extern BYTE menuActive;
extern BYTE instructionsActive;
extern BYTE creditsActive;
extern BYTE gameRunning;
extern BYTE hoverStart;
extern BYTE hoverInstructions;
extern BYTE hoverQuit;
extern BYTE hoverBack;

// ---- Score and ammunition ----
extern int ammo;
extern int score;
extern int scoreThousandsDigit;
extern int scoreHundredsDigit;
extern int scoreTensDigit;
extern int scoreUnitsDigit;
extern int scoreScratch;
extern int ammoTensDigit;
extern int ammoUnitsDigit;

// ---- Soldier rows (index 0 is the leftmost soldier) ----
extern float frontRowX[7];
extern BYTE frontRowAlive[7];
extern float middleRowX[11];
extern BYTE middleRowAlive[11];
extern float backRowX[16];
extern BYTE backRowAlive[16];

// ---- Meerkats ----
extern int meerkatX[3];
extern int meerkatY[3];
extern int meerkatStep[3];
extern int meerkatDeathTimer[3];

// ---- Supply crate and parachute ----
extern int crateWorldX; // panorama x (the 1.5 layer)
extern float crateX;
extern float crateY;
extern float crateFallSpeed;
extern float parachuteX;
extern float parachuteY;

// ---- Bullet holes: holeX -100 marks a free slot ----
extern int holeX[100];
extern int holeY[100];

// ---- Layout positions, recomputed from scrollX by every scene pass ----
extern float skyCursor;
extern float grassCursor;
extern float wallCursor;
extern float battlementCursor;
extern float smallWallCursor;
extern float smallBattlementCursor;
extern float gateX;
extern float leftWallX;
extern float rightWallX;
extern float frontRowCursor;
extern float middleRowCursor;
extern float backRowCursor;
extern float smallTowerX[2];
extern float smallTowerTopX[2];
extern float towerX[4];
extern float towerTopX[4];
extern float rockX[3];
extern RECT skyRects[5];
extern RECT grassRects[7];

// ---- The window ----
extern HWND hwnd;

// New game: crosshair, score, ammunition, crate, holes and soldiers.
void NewGame();
// Frees every hole slot and stands every soldier up (end of image loading).
void ResetTargetTables();

int InitWindow(HINSTANCE hInstance, int nCmdShow);
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void DrawFrame();

void RunMenu();
void RunInstructions();
void ShowCredits();
