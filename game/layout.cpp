// The parallax panorama: every element's screen x from the pan, the three
// soldier rows, and the scene pass that draws the backdrop with the rows
// between its layers.
#include "game/game.h"

#include "platform/platform.h"
#include "render/render.h"
#include "shell/shell.h"

#include <ddraw.h>

// Layer speeds relative to the pan: the sky moves with it, the distant wall
// and its soldiers 1.3 times as fast, the main wall and the ground 1.5 times.
static const double distantFactor = 1.3;
static const double nearFactor = 1.5;

// Soldier rows: where the first soldier stands at pan 0, and the spacing.
static const double backRowFirst = 320.0;
static const float backRowSpacing = 190.0f;
static const double middleRowFirst = 200.0;
static const float middleRowSpacing = 340.0f;
static const double frontRowFirst = 100.0;
static const float frontRowSpacing = 525.0f;

// A soldier who is down stands again once the pan has carried him more than
// 100 pixels past the left edge of the screen, or past the right edge.
static const float reviveLeft = -100.0f;
static const float reviveRight = 1024.0f;

// Every element's screen x is scrollX * factor + offset, formed in double
// precision and stored as a float; the meerkats' x is truncated to int.
static void LayoutPass() {
    skyCursor = scrollX;
    grassCursor = (float)(scrollX * nearFactor);
    wallCursor = (float)(scrollX * nearFactor + 140.0);
    smallWallCursor = (float)(scrollX * distantFactor + 215.0);
    battlementCursor = (float)(scrollX * nearFactor + 140.0);
    smallBattlementCursor = (float)(scrollX * distantFactor + 240.0);
    gateX = (float)(scrollX * nearFactor + 1800.0);
    leftWallX = (float)(scrollX * distantFactor + 45.0);
    rightWallX = (float)(scrollX * distantFactor + 3330.0);

    smallTowerX[0] = (float)(scrollX * distantFactor + 215.0);
    smallTowerX[1] = (float)(scrollX * distantFactor + 3270.0);
    smallTowerTopX[0] = (float)(scrollX * distantFactor + 215.0);
    smallTowerTopX[1] = (float)(scrollX * distantFactor + 3270.0);

    towerX[0] = (float)(scrollX * nearFactor + 0.0);
    towerX[1] = (float)(scrollX * nearFactor + 1650.0);
    towerX[2] = (float)(scrollX * nearFactor + 2150.0);
    towerX[3] = (float)(scrollX * nearFactor + 3840.0);
    towerTopX[0] = (float)(scrollX * nearFactor + 0.0);
    towerTopX[1] = (float)(scrollX * nearFactor + 1650.0);
    towerTopX[2] = (float)(scrollX * nearFactor + 2150.0);
    towerTopX[3] = (float)(scrollX * nearFactor + 3840.0);

    rockX[0] = (float)(scrollX * nearFactor + 500.0);
    rockX[1] = (float)(scrollX * nearFactor + 1560.0);
    rockX[2] = (float)(scrollX * nearFactor + 2700.0);

    meerkatX[0] = (int)(scrollX * nearFactor + 530.0);
    meerkatX[1] = (int)(scrollX * nearFactor + 1590.0);
    meerkatX[2] = (int)(scrollX * nearFactor + 2730.0);

    // The parachute hangs over the crate: the same formula, evaluated twice.
    crateX = (float)(crateWorldX + scrollX * nearFactor);
    parachuteX = (float)(crateWorldX + scrollX * nearFactor);
}

// Places one row: soldier i at first + spacing * i on its layer. A soldier who
// is down and now off screen far enough stands again; one still in view stays
// down however long the player waits.
static void PlaceRow(float* rowX, BYTE* rowAlive, int count, float* cursor, double first,
                     float spacing, double factor) {
    *cursor = 0.0f;
    for (int i = 0; i < count; i++) {
        rowX[i] = (float)((first + *cursor) + factor * scrollX);
        if (rowAlive[i] == 0 && (rowX[i] < reviveLeft || rowX[i] > reviveRight))
            rowAlive[i] = 1;
        *cursor = *cursor + spacing;
    }
}

static void RowPass() {
    PlaceRow(frontRowX, frontRowAlive, 7, &frontRowCursor, frontRowFirst, frontRowSpacing,
             nearFactor);
    PlaceRow(middleRowX, middleRowAlive, 11, &middleRowCursor, middleRowFirst, middleRowSpacing,
             nearFactor);
    PlaceRow(backRowX, backRowAlive, 16, &backRowCursor, backRowFirst, backRowSpacing,
             distantFactor);
}

// Draws the standing soldiers of one row, off screen or not: the clipper
// trims them to the screen.
static void DrawRow(const float* rowX, const BYTE* rowAlive, int count, float width, int top,
                    int bottom, LPDIRECTDRAWSURFACE picture) {
    RECT rect;
    for (int i = 0; i < count; i++) {
        if (rowAlive[i] != 1)
            continue;
        SetRect(&rect, (int)rowX[i], top, (int)(rowX[i] + width), bottom);
        backBuffer->Blt(&rect, picture, NULL, DDBLT_WAIT | DDBLT_KEYSRC, NULL);
    }
}

void DrawBackRow() {
    DrawRow(backRowX, backRowAlive, 16, 38.0f, 107, 222, imgSoldatBlauHinten);
}

void DrawMiddleRow() {
    DrawRow(middleRowX, middleRowAlive, 11, 51.0f, 160, 313, imgSoldatBlauMitte);
}

void DrawFrontRow() {
    DrawRow(frontRowX, frontRowAlive, 7, 64.0f, 409, 600, imgSoldatBlauVorne);
}

// Lays out the whole panorama for this frame's pan, then draws it. The
// positions stay as they are until the next call, so the shot test of the
// next frame sees what this frame showed.
void DrawScene() {
    LayoutPass();
    RowPass();
    DrawBackdrop();
}
