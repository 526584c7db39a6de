// The game state's initial values and the new-game reset.
#include "support.h"

#include "shell/shell.h"

#include <cstring>

using StateTest = GameTest;

// NewGame is not called here, so these are the variables' static initial values; that holds
// because the fixture allows one test per process.
TEST_F(StateTest, ParachuteStartsWhereTheCrateStarts) {
    EXPECT_EQ(parachuteX, 1200.0f);
    EXPECT_EQ(parachuteY, 0.0f);
}

// Each variable that the reset covers first gets a value other than its reset value, so one that
// NewGame skips fails its check.
TEST_F(StateTest, NewGameRestoresExactlyItsListAndNothingElse) {
    // Put every variable that a game changes somewhere else.
    crosshairX = 7, crosshairY = 9;
    scrollX = -1970;
    // The digits match the score: 12345 gives units 5, tens 4, hundreds 3 and 12 for all the
    // thousands, with 345 as the remainder below a thousand.
    score = 12345, scoreUnitsDigit = 5, scoreTensDigit = 4, scoreHundredsDigit = 3;
    scoreThousandsDigit = 12, scoreScratch = 345;
    // The digits read 42, which fits neither 0 nor the 35 set by the reset, so a NewGame that
    // recomputed them would be noticed.
    ammo = 0, ammoTensDigit = 4, ammoUnitsDigit = 2;
    crateX = 17, crateY = 600, crateFallSpeed = 3, crateWorldX = 3999;
    parachuteX = 11, parachuteY = 500;
    // Hole 0 goes to (0, 400) and hole 99 to (99, 499), so no coordinate is already -100.
    for (int i = 0; i < 100; i++)
        holeX[i] = i, holeY[i] = 400 + i;
    memset(frontRowAlive, 0, sizeof frontRowAlive);
    memset(middleRowAlive, 0, sizeof middleRowAlive);
    memset(backRowAlive, 0, sizeof backRowAlive);
    meerkatY[0] = 561, meerkatStep[0] = 0, meerkatDeathTimer[0] = 12;
    mouseHeld = 1, mouseClicked = 1;
    menuActive = 0, gameRunning = 1, hoverStart = 1;
    frontRowX[3] = 42;

    NewGame();

    EXPECT_EQ(crosshairX, 500);
    EXPECT_EQ(crosshairY, 340);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(scoreUnitsDigit + scoreTensDigit + scoreHundredsDigit + scoreThousandsDigit, 0);
    EXPECT_EQ(scoreScratch, 0);
    EXPECT_EQ(ammo, 35);
    EXPECT_EQ(crateX, 1200.0f);
    EXPECT_EQ(crateY, 0.0f);
    EXPECT_EQ(crateFallSpeed, 2.0f);
    EXPECT_EQ(crateWorldX, 1200);
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(holeX[i], -100);
        EXPECT_EQ(holeY[i], -100);
    }
    for (BYTE alive : frontRowAlive)
        EXPECT_EQ(alive, 1);
    for (BYTE alive : middleRowAlive)
        EXPECT_EQ(alive, 1);
    for (BYTE alive : backRowAlive)
        EXPECT_EQ(alive, 1);

    // Left alone: the pan, the meerkats, the latch, the flags, the ammunition
    // digits, the parachute and the layout.
    EXPECT_EQ(scrollX, -1970.0f);
    EXPECT_EQ(meerkatY[0], 561);
    EXPECT_EQ(meerkatStep[0], 0);
    EXPECT_EQ(meerkatDeathTimer[0], 12);
    EXPECT_EQ(mouseHeld, 1);
    EXPECT_EQ(mouseClicked, 1);
    EXPECT_EQ(menuActive, 0);
    EXPECT_EQ(gameRunning, 1);
    EXPECT_EQ(hoverStart, 1);
    EXPECT_EQ(ammoTensDigit, 4);
    EXPECT_EQ(ammoUnitsDigit, 2);
    // The crate is back at (1200, 0) by now, so the two no longer share a position as they do at
    // program start.
    EXPECT_EQ(parachuteX, 11.0f);
    EXPECT_EQ(parachuteY, 500.0f);
    EXPECT_EQ(frontRowX[3], 42.0f);
}
