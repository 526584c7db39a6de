// The three meerkats bobbing behind their rocks, and their hit display.
#include "game/game.h"

#include "state/game_state.h"

// How long a hit meerkat is shown dead, in frames.
static const int deathDisplayFrames = 30;

// The limit test looks at the position before the step, so a meerkat moves
// once more past a limit before it turns: it turns when it stands at or
// beyond either limit. A meerkat hit in this frame has step 0 and stays where
// it is.
void MoveMeerkats() {
    for (int k = 0; k < 3; k++) {
        if (meerkatY[k] >= meerkatLowerLimit[k] || meerkatY[k] <= meerkatUpperLimit[k])
            meerkatStep[k] = -meerkatStep[k];
        meerkatY[k] += meerkatStep[k];
    }
}

// While the display runs the meerkat is forced downwards, so it sinks behind
// its rock and then shakes at its lower limit until the display ends.
int AdvanceDeathDisplay(int k) {
    if (meerkatDeathTimer[k] > 0) {
        meerkatDeathTimer[k] -= 1;
        meerkatStep[k] = 2;
        return 1;
    }
    return 0;
}

// A meerkat marked by a shot (step 0) scores once and starts its display. A
// shot during the display marks it again, but the display has put the step
// back to 2 before this runs, so it scores nothing.
void ScoreMeerkats() {
    for (int k = 0; k < 3; k++) {
        if (meerkatStep[k] == 0) {
            meerkatDeathTimer[k] = deathDisplayFrames;
            score += 10;
        }
    }
}
