// The parallax panorama: every element's screen x from the pan, and the
// three soldier rows with their return. The positions stay as they are until
// the next layout, so the shot test of the next frame sees what this frame
// showed; render/ draws from them.
#include "game/game.h"

#include "shell/game_state.h"

// Layer speeds relative to the pan: the sky moves with it, the distant wall
// and its soldiers 1.3 times as fast, the main wall and everything on its
// layer mainWallFactor (1.5) times.
static const double distantFactor = 1.3;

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
void LayoutPass() {
    skyCursor = scrollX;
    grassCursor = (float)(scrollX * mainWallFactor);
    wallCursor = (float)(scrollX * mainWallFactor + 140.0);
    smallWallCursor = (float)(scrollX * distantFactor + 215.0);
    battlementCursor = (float)(scrollX * mainWallFactor + 140.0);
    smallBattlementCursor = (float)(scrollX * distantFactor + 240.0);
    gateX = (float)(scrollX * mainWallFactor + 1800.0);
    leftWallX = (float)(scrollX * distantFactor + 45.0);
    rightWallX = (float)(scrollX * distantFactor + 3330.0);

    smallTowerX[0] = (float)(scrollX * distantFactor + 215.0);
    smallTowerX[1] = (float)(scrollX * distantFactor + 3270.0);
    smallTowerTopX[0] = (float)(scrollX * distantFactor + 215.0);
    smallTowerTopX[1] = (float)(scrollX * distantFactor + 3270.0);

    towerX[0] = (float)(scrollX * mainWallFactor + 0.0);
    towerX[1] = (float)(scrollX * mainWallFactor + 1650.0);
    towerX[2] = (float)(scrollX * mainWallFactor + 2150.0);
    towerX[3] = (float)(scrollX * mainWallFactor + 3840.0);
    towerTopX[0] = (float)(scrollX * mainWallFactor + 0.0);
    towerTopX[1] = (float)(scrollX * mainWallFactor + 1650.0);
    towerTopX[2] = (float)(scrollX * mainWallFactor + 2150.0);
    towerTopX[3] = (float)(scrollX * mainWallFactor + 3840.0);

    rockX[0] = (float)(scrollX * mainWallFactor + 500.0);
    rockX[1] = (float)(scrollX * mainWallFactor + 1560.0);
    rockX[2] = (float)(scrollX * mainWallFactor + 2700.0);

    meerkatX[0] = (int)(scrollX * mainWallFactor + 530.0);
    meerkatX[1] = (int)(scrollX * mainWallFactor + 1590.0);
    meerkatX[2] = (int)(scrollX * mainWallFactor + 2730.0);

    // The parachute hangs over the crate: the same formula, evaluated twice.
    crateX = (float)(crateWorldX + scrollX * mainWallFactor);
    parachuteX = (float)(crateWorldX + scrollX * mainWallFactor);
}

// Each row's running offset while it is placed: spacing times the soldiers
// placed so far.
static float frontRowCursor;
static float middleRowCursor;
static float backRowCursor;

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

void RowPass() {
    PlaceRow(frontRowX, frontRowAlive, frontRowCount, &frontRowCursor, frontRowFirst,
             frontRowSpacing, mainWallFactor);
    PlaceRow(middleRowX, middleRowAlive, middleRowCount, &middleRowCursor, middleRowFirst,
             middleRowSpacing, mainWallFactor);
    PlaceRow(backRowX, backRowAlive, backRowCount, &backRowCursor, backRowFirst, backRowSpacing,
             distantFactor);
}
