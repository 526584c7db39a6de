// The process-wide state the game lives on, defined in state/game_state.cpp
// with the values it holds when the process starts. Each line says what a
// variable holds, in which unit or range, and which code changes it. Next to
// the state stand its start values; the world's measures that both the shot
// test (game/) and the drawing (render/) use are in state/world.h.
#pragma once

#include <windows.h>
#include <dinput.h>

#include "state/world.h"

// ---- Screen and view ----
// Where a new game puts the crosshair (NewGame, and the start of the process).
static const int crosshairStartX = 500;
static const int crosshairStartY = 340;

// The limits of the crosshair's centre: a mouse motion that would take it
// past one is dropped on that axis (MoveCrosshair). Defined with the state,
// where the SDL device's touch aiming reads them too (game_reads.h).
extern const int crosshairLeft;
extern const int crosshairRight;
extern const int crosshairTop;
extern const int crosshairBottom;

extern int crosshairX; // crosshair centre, screen x: within its limits (MoveCrosshair, NewGame)
extern int crosshairY; // crosshair centre, screen y: within its limits (MoveCrosshair, NewGame)
extern float scrollX;  // pan of the view: a multiple of 10, -1970 to 0 (HandlePlayInput)
extern BYTE keyboardState[256]; // last keyboard read: 0x80 for a key held (PollInput)
extern DIMOUSESTATE mouseState; // last mouse read, motion since the one before (PollInput)
// The click latch, set by UpdateClickLatch and cleared by firing and by the screens.
extern int mouseHeld;        // 1 once the left button was seen down
extern int mouseClicked;     // 1 once it was then seen up again: a completed click
extern DWORD frameStartTick; // GetTickCount at the start of the main loop's pass, ms (WinMain)

// ---- Screen flags: 1 while the screen runs or the state holds, else 0 ----
extern BYTE programRunning;     // the main loop goes on (cleared by Quit)
extern BYTE menuActive;         // the title menu is due (set by Escape, cleared by its buttons)
extern BYTE instructionsActive; // the instructions run (set by Instructions, cleared by Back)
extern BYTE creditsActive;      // the credits are still to show (cleared by their click)
extern BYTE gameRunning;        // a game is under way (set by Start, cleared by Escape)
// The crosshair was over the button in the screen's last pass, so that its
// hover sound plays only on arrival (RunMenu, RunInstructions).
extern BYTE hoverStart;        // Start, title menu
extern BYTE hoverInstructions; // Instructions, title menu
extern BYTE hoverQuit;         // Quit, title menu
extern BYTE hoverBack;         // Back, instructions screen

// ---- Score and ammunition ----
static const int ammoStart = 35; // shots in hand at the start of a game (and of the process)
extern int ammo;  // shots in hand, from 0; the counter caps it at 99 (firing, crate hits, NewGame)
extern int score; // points, from 0 (shot test, ScoreMeerkats, NewGame)
// The counters' places, set as the counters are drawn; NewGame clears the score's.
extern int scoreThousandsDigit; // score / 1000: 10 or more from 10000 points (no picture)
extern int scoreHundredsDigit;  // 0 to 9
extern int scoreTensDigit;      // 0 to 9
extern int scoreUnitsDigit;     // 0 to 9
extern int scoreScratch;        // working value: score % 100, then score % 1000
extern int ammoTensDigit;       // 0 to 9
extern int ammoUnitsDigit;      // 0 to 9

// ---- Soldier rows (index 0 is the leftmost soldier) ----
// Per soldier: his screen x, set by RowPass; and 1 standing or 0 down: the shot
// test downs him, RowPass and the resets stand him up again.
extern float frontRowX[frontRowCount];      // front row, on the main wall's layer
extern BYTE frontRowAlive[frontRowCount];   // front row standing
extern float middleRowX[middleRowCount];    // middle row, on the main wall's layer
extern BYTE middleRowAlive[middleRowCount]; // middle row standing
extern float backRowX[backRowCount];        // back row, on the distant wall's layer
extern BYTE backRowAlive[backRowCount];     // back row standing

// ---- Meerkats ----
extern int meerkatX[3];          // screen x, truncated (layout pass)
extern int meerkatY[3];          // screen y of the top edge, bobbing (MoveMeerkats)
extern int meerkatStep[3];       // y per frame: 2 or -2, 0 once hit (MoveMeerkats, shot test)
extern int meerkatDeathTimer[3]; // frames of the dead picture to show: 0 to 30 (ScoreMeerkats)

// ---- Supply crate and parachute ----
// Where a new game's crate starts (and the process's): its place on the
// panorama (crateStartWorldX, in state/world.h), its top edge on screen and its
// speed of fall.
static const float crateStartY = 0.0f;
static const float crateStartFallSpeed = 2.0f;

extern int crateWorldX;      // panorama x on the main wall's layer, 0 to 3999 (crate hit, NewGame)
extern float crateX;         // screen x (layout pass)
extern float crateY;         // screen y of the top edge, -78 to 600 (fall step, crate hit, NewGame)
extern float crateFallSpeed; // pixels per frame: 2 (NewGame)
extern float parachuteX;     // screen x, the crate's (layout pass)
extern float parachuteY;     // screen y of the top edge, on the crate's top (PlaceParachute)

// ---- Bullet holes: one slot per hole, on the main wall's layer ----
static const int holeSlotCount = 100;
// holeX of a free slot; resets put it into holeY as well.
static const int freeHole = -100;

extern int holeX[holeSlotCount]; // panorama x of the hole's corner, or freeHole (firing, resets)
extern int holeY[holeSlotCount]; // screen y of the hole's corner (firing, resets)

// ---- Layout positions: screen x of each element, from scrollX by every layout pass ----
extern float skyCursor;             // first sky tile; advanced tile by tile while drawn
extern float grassCursor;           // first grass tile; advanced while drawn
extern float wallCursor;            // first main-wall tile; advanced while drawn
extern float battlementCursor;      // first main-battlement tile; advanced while drawn
extern float smallWallCursor;       // first distant-wall tile; advanced while drawn
extern float smallBattlementCursor; // first distant-battlement tile; advanced while drawn
extern float gateX;                 // the gate in the main wall
extern float leftWallX;             // the distant wall's left end
extern float rightWallX;            // the distant wall's right end
extern float smallTowerX[2];        // the distant wall's two towers
extern float smallTowerTopX[2];     // their tops
extern float towerX[4];             // the main wall's four towers
extern float towerTopX[4];          // their tops
extern float rockX[3];              // the rocks in front of the three meerkats

// ---- The window ----
extern HWND hwnd; // the game's full-screen window (InitWindow)

// New game: crosshair, score, ammunition, crate, holes and soldiers.
void NewGame();
// Frees every hole slot and stands every soldier up (end of image loading).
void ResetTargetTables();
// A checksum of the play state (crosshair, view, click latch, screen flags,
// score, ammunition, soldiers, meerkats, crate and holes); reads, never changes.
unsigned long long GameStateHash();
