// The parallax panorama: every element's screen x from the pan, and the
// three soldier rows with their return. The positions stay as they are until
// the next layout, so the shot test of the next frame sees what this frame
// showed; render/ draws from them.
#include "game/game.h"

#include "state/game_state.h"

// A soldier who is down stands again once the pan has carried him more than
// 100 pixels past the left edge of the screen, or past the right edge.
static const float reviveLeft = -100.0f;
static const float reviveRight = (float)screenWidth;

// Every element's screen x is scrollX * factor + offset, formed in double
// precision and stored as a float; the meerkats' x is truncated to int.
void LayoutPass() {
    skyCursor = scrollX;
    grassCursor = (float)(scrollX * mainWallFactor);
    wallCursor = (float)(scrollX * mainWallFactor + wallOffset);
    smallWallCursor = (float)(scrollX * distantFactor + smallWallOffset);
    battlementCursor = (float)(scrollX * mainWallFactor + wallOffset);
    smallBattlementCursor = (float)(scrollX * distantFactor + smallBattlementOffset);
    gateX = (float)(scrollX * mainWallFactor + gateOffset);
    leftWallX = (float)(scrollX * distantFactor + leftWallOffset);
    rightWallX = (float)(scrollX * distantFactor + rightWallOffset);

    smallTowerX[0] = (float)(scrollX * distantFactor + smallTowerOffset[0]);
    smallTowerX[1] = (float)(scrollX * distantFactor + smallTowerOffset[1]);
    smallTowerTopX[0] = (float)(scrollX * distantFactor + smallTowerOffset[0]);
    smallTowerTopX[1] = (float)(scrollX * distantFactor + smallTowerOffset[1]);

    towerX[0] = (float)(scrollX * mainWallFactor + towerOffset[0]);
    towerX[1] = (float)(scrollX * mainWallFactor + towerOffset[1]);
    towerX[2] = (float)(scrollX * mainWallFactor + towerOffset[2]);
    towerX[3] = (float)(scrollX * mainWallFactor + towerOffset[3]);
    towerTopX[0] = (float)(scrollX * mainWallFactor + towerOffset[0]);
    towerTopX[1] = (float)(scrollX * mainWallFactor + towerOffset[1]);
    towerTopX[2] = (float)(scrollX * mainWallFactor + towerOffset[2]);
    towerTopX[3] = (float)(scrollX * mainWallFactor + towerOffset[3]);

    rockX[0] = (float)(scrollX * mainWallFactor + rockOffset[0]);
    rockX[1] = (float)(scrollX * mainWallFactor + rockOffset[1]);
    rockX[2] = (float)(scrollX * mainWallFactor + rockOffset[2]);

    meerkatX[0] = (int)(scrollX * mainWallFactor + meerkatOffset[0]);
    meerkatX[1] = (int)(scrollX * mainWallFactor + meerkatOffset[1]);
    meerkatX[2] = (int)(scrollX * mainWallFactor + meerkatOffset[2]);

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
