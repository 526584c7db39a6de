// Every process-wide variable of the game, with the value it holds when the
// process starts, and the two resets that put part of it back.
#include "state/game_state.h"

const int crosshairLeft = -24;
const int crosshairRight = 1000;
const int crosshairTop = -24;
const int crosshairBottom = 744;

int crosshairX = crosshairStartX;
int crosshairY = crosshairStartY;
float scrollX = 0.0f;
BYTE keyboardState[256];
DIMOUSESTATE mouseState;
int mouseHeld = 0;
int mouseClicked = 0;
DWORD frameStartTick = 0;

BYTE programRunning = 1;
BYTE menuActive = 1;
BYTE instructionsActive = 0;
BYTE creditsActive = 1;
BYTE gameRunning = 0;
BYTE hoverStart = 0;
BYTE hoverInstructions = 0;
BYTE hoverQuit = 0;
BYTE hoverBack = 0;

int ammo = ammoStart;
int score = 0;
int scoreThousandsDigit = 0;
int scoreHundredsDigit = 0;
int scoreTensDigit = 0;
int scoreUnitsDigit = 0;
int scoreScratch = 0;
int ammoTensDigit = 0;
int ammoUnitsDigit = 0;

float frontRowX[frontRowCount];
BYTE frontRowAlive[frontRowCount];
float middleRowX[middleRowCount];
BYTE middleRowAlive[middleRowCount];
float backRowX[backRowCount];
BYTE backRowAlive[backRowCount];

int meerkatX[3] = {(int)meerkatOffset[0], (int)meerkatOffset[1], (int)meerkatOffset[2]};
int meerkatY[3] = {meerkatLowerLimit[0], meerkatLowerLimit[1], meerkatLowerLimit[2]};
int meerkatStep[3] = {2, 2, 2};
int meerkatDeathTimer[3] = {0, 0, 0};

int crateWorldX = crateStartWorldX;
float crateX = (float)crateStartWorldX;
float crateY = crateStartY;
float crateFallSpeed = crateStartFallSpeed;
// The parachute starts where the crate starts (not yet above it: the first
// foreground pass places it).
float parachuteX = (float)crateStartWorldX;
float parachuteY = crateStartY;

int holeX[holeSlotCount];
int holeY[holeSlotCount];

float skyCursor;
float grassCursor;
float wallCursor;
float battlementCursor;
float smallWallCursor;
float smallBattlementCursor;
float gateX;
float leftWallX;
float rightWallX;
float smallTowerX[2];
float smallTowerTopX[2];
float towerX[4];
float towerTopX[4];
float rockX[3];

void ResetTargetTables() {
    for (int i = 0; i < holeSlotCount; i++) {
        holeX[i] = freeHole;
        holeY[i] = freeHole;
    }
    for (int i = 0; i < frontRowCount; i++)
        frontRowAlive[i] = 1;
    for (int i = 0; i < middleRowCount; i++)
        middleRowAlive[i] = 1;
    for (int i = 0; i < backRowCount; i++)
        backRowAlive[i] = 1;
}

void NewGame() {
    crosshairX = crosshairStartX;
    crosshairY = crosshairStartY;

    score = 0;
    scoreUnitsDigit = 0;
    scoreTensDigit = 0;
    scoreHundredsDigit = 0;
    scoreThousandsDigit = 0;
    scoreScratch = 0;

    ammo = ammoStart;

    crateX = (float)crateStartWorldX;
    crateY = crateStartY;
    crateFallSpeed = crateStartFallSpeed;
    crateWorldX = crateStartWorldX;

    // The scene, the meerkats, the click latch and the screen flags carry on
    // from the previous game.
    ResetTargetTables();
}
