// The scene pass: the panorama laid out for this frame's pan, then painted
// from back to front: sky, the distant wall with its battlements, towers and
// ends, the grass, the main wall with its battlements, towers and gate, and
// the soldier rows between these layers. Sky and grass together cover the
// whole screen, so the frame needs no clear.
#include "render/render.h"

#include "game/game.h"
#include "platform/platform.h"
#include "state/game_state.h"

#include <ddraw.h>

static const DWORD opaque = DDBLT_WAIT;
static const DWORD keyed = DDBLT_WAIT | DDBLT_KEYSRC;

// The sky's and the grass's rectangles, one per tile.
static RECT skyRects[5];
static RECT grassRects[7];
// Scratch rectangles, one per layer that does not keep its own.
static RECT smallBattlementRect;
static RECT smallWallRect;
static RECT smallTowerRect;
static RECT smallTowerTopRect;
static RECT leftWallRect;
static RECT rightWallRect;
static RECT battlementRect;
static RECT wallRect;
static RECT towerRect;
static RECT towerTopRect;
static RECT gateRect;

// A tiled layer: `count` tiles from the running x, which advances by `step`
// after each tile. `rects` holds a rectangle per tile (stride 1) or the
// layer's one scratch rectangle (stride 0). Every tile is blitted, on screen
// or not.
static void DrawTiles(RECT* rects, int rectStride, float* cursor, int count, float step,
                      float width, int top, int bottom, LPDIRECTDRAWSURFACE picture) {
    for (int i = 0; i < count; i++) {
        RECT* rect = rects + i * rectStride;
        SetRect(rect, (int)*cursor, top, (int)(*cursor + width), bottom);
        backBuffer->Blt(rect, picture, NULL, opaque, NULL);
        *cursor = *cursor + step;
    }
}

// One element at a placed x.
static void DrawPlaced(RECT* rect, float x, float width, int top, int bottom,
                       LPDIRECTDRAWSURFACE picture, DWORD flags) {
    SetRect(rect, (int)x, top, (int)(x + width), bottom);
    backBuffer->Blt(rect, picture, NULL, flags, NULL);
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

static void DrawBackRow() {
    DrawRow(backRowX, backRowAlive, backRowCount, backRowWidth, backRowTop, backRowBottom,
            imgSoldatBlauHinten);
}

static void DrawMiddleRow() {
    DrawRow(middleRowX, middleRowAlive, middleRowCount, middleRowWidth, middleRowTop,
            middleRowBottom, imgSoldatBlauMitte);
}

static void DrawFrontRow() {
    DrawRow(frontRowX, frontRowAlive, frontRowCount, frontRowWidth, frontRowTop, frontRowBottom,
            imgSoldatBlauVorne);
}

// The drawing pass: sixteen layers from the back, every one blitted whole.
static void DrawBackdrop() {
    // Sky, and the distant battlements, whose lowest rows the small wall hides.
    DrawTiles(skyRects, 1, &skyCursor, 5, 600.0f, 600.0f, 0, 468, imgHimmel);
    DrawTiles(&smallBattlementRect, 0, &smallBattlementCursor, 47, 64.0f, 32.0f, 172, 204,
              imgZinneKlein);
    DrawTiles(grassRects, 1, &grassCursor, 7, 600.0f, 600.0f, 468, 768, imgGras);
    DrawTiles(&smallWallRect, 0, &smallWallCursor, 98, 32.0f, 32.0f, 200, 360, imgMauerKlein);

    // The distant wall's towers with their tops, and its two ends.
    for (int i = 0; i < 2; i++)
        DrawPlaced(&smallTowerRect, smallTowerX[i], 89.0f, 200, 360, imgTurmmauerKlein, opaque);
    for (int i = 0; i < 2; i++)
        DrawPlaced(&smallTowerTopRect, smallTowerTopX[i], 90.0f, 136, 200, imgTurmspitzeKlein,
                   keyed);
    DrawPlaced(&leftWallRect, leftWallX, 202.0f, 202, 550, imgMauerLinks, keyed);
    DrawPlaced(&rightWallRect, rightWallX, 202.0f, 202, 550, imgMauerRechts, keyed);

    // The back row stands on the distant wall; the middle row behind the
    // main wall's battlements.
    DrawBackRow();
    DrawMiddleRow();

    // The main wall with its battlements, towers and gate.
    DrawTiles(&battlementRect, 0, &battlementCursor, 37, 100.0f, 50.0f, 250, 300, imgZinne);
    DrawTiles(&wallRect, 0, &wallCursor, 80, 50.0f, 50.0f, 300, 550, imgMauer);
    for (int i = 0; i < 4; i++)
        DrawPlaced(&towerRect, towerX[i], 140.0f, 300, 550, imgTurmmauer, opaque);
    for (int i = 0; i < 4; i++)
        DrawPlaced(&towerTopRect, towerTopX[i], 140.0f, 200, 300, imgTurmspitze, keyed);
    DrawPlaced(&gateRect, gateX, 350.0f, 300, 550, imgTor, opaque);

    // The front row stands in front of the whole castle.
    DrawFrontRow();
}

// Lays out the whole panorama for this frame's pan, then draws it. The
// positions stay as they are until the next call, so the shot test of the
// next frame sees what this frame showed.
void DrawScene() {
    LayoutPass();
    RowPass();
    DrawBackdrop();
}
