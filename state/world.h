// The world's measures, in pixels: the screen, the layers of the panorama and
// where each element stands on them, the soldier rows, the meerkats, the rocks
// and the crate. The layout (game/), the shot test (game/) and the drawing
// (render/) all read them here, so that shots and pictures always agree; the
// picture generator composes its scenes from the same numbers, which is why
// this header holds plain numbers only and includes nothing.
#pragma once

// ---- The screen ----
// The display mode the game runs in: the size of the screen and of every
// full-screen picture.
static const int screenWidth = 1024;
static const int screenHeight = 768;

// ---- The crosshair ----
// Its picture spans from crosshairBefore pixels left of and above its centre
// to crosshairAfter right of and below it. (The limits of the centre stand
// with the game's state, state/game_state.h.)
static const int crosshairBefore = 23;
static const int crosshairAfter = 28;

// ---- Time ----
// A play frame lasts at least this many milliseconds: the main loop waits
// out the rest after the flip.
static const int playFrameMilliseconds = 30;

// ---- The layers: an element's screen x is scrollX * factor + its offset ----
// The sky moves with the pan. The distant wall and its soldiers move
// distantFactor times as fast; the main wall, the ground, the gate, the
// towers, the rocks, the meerkats and the crate mainWallFactor times, and
// bullet holes are stored on this layer.
static const double distantFactor = 1.3;
static const double mainWallFactor = 1.5;

// Offsets on the distant wall's layer.
static const double smallBattlementOffset = 240.0; // first distant battlement
static const double smallWallOffset = 215.0;       // first distant-wall tile
static const double leftWallOffset = 45.0;         // the distant wall's left end
static const double rightWallOffset = 3330.0;      // the distant wall's right end
static const double smallTowerOffset[2] = {215.0, 3270.0};

// Offsets on the main wall's layer.
static const double wallOffset = 140.0; // first main-wall tile and battlement
static const double gateOffset = 1800.0;
static const double towerOffset[4] = {0.0, 1650.0, 2150.0, 3840.0};
static const double rockOffset[3] = {500.0, 1560.0, 2700.0};
static const double meerkatOffset[3] = {530.0, 1590.0, 2730.0};

// ---- Soldier rows ----
// Soldier i of a row stands at first + spacing * i on the row's layer (the
// back row on the distant wall's, the others on the main wall's). Each
// soldier's picture spans from his x to x + width and from the row's top to
// its bottom on screen. The shot test uses the same box, except that the
// front row is hit from frontRowHitReach rows above its picture.
static const int backRowCount = 16;
static const double backRowFirst = 320.0;
static const float backRowSpacing = 190.0f;
static const float backRowWidth = 38.0f;
static const int backRowTop = 107;
static const int backRowBottom = 222;
static const int middleRowCount = 11;
static const double middleRowFirst = 200.0;
static const float middleRowSpacing = 340.0f;
static const float middleRowWidth = 51.0f;
static const int middleRowTop = 160;
static const int middleRowBottom = 313;
static const int frontRowCount = 7;
static const double frontRowFirst = 100.0;
static const float frontRowSpacing = 525.0f;
static const float frontRowWidth = 64.0f;
static const int frontRowTop = 409;
static const int frontRowBottom = 600;
static const int frontRowHitReach = 3;

// ---- Meerkats and rocks ----
// Each meerkat bobs between these two heights (screen y of its top edge) and
// starts the process at its lower limit. Each rock's top edge on screen.
static const int meerkatLowerLimit[3] = {605, 652, 525};
static const int meerkatUpperLimit[3] = {530, 577, 445};
static const int rockTop[3] = {600, 650, 520};

// ---- Supply crate and parachute ----
// The crate's picture and its hit box.
static const float crateWidth = 100.0f;
static const float crateHeight = 78.0f;
// The parachute's picture: it stands on the crate's top edge, this high.
static const float parachuteWidth = 100.0f;
static const float parachuteHeight = 100.0f;
// Where the crate of a new game comes down, on the main wall's layer.
static const int crateStartWorldX = 1200;
