// A checksum of the play state, so that two runs fed the same input can be
// compared pass by pass: the demo player prints it when the game ends.
#include "state/game_state.h"

// FNV-1a, fed the bytes of each variable in turn.
static unsigned long long stateHash;

static void HashBytes(const void* variable, unsigned int size) {
    const unsigned char* bytes = (const unsigned char*)variable;
    for (unsigned int i = 0; i < size; i++) {
        stateHash ^= bytes[i];
        stateHash *= 1099511628211ull;
    }
}

#define HASH(variable) HashBytes(&(variable), sizeof(variable))

unsigned long long GameStateHash() {
    stateHash = 1469598103934665603ull;
    HASH(crosshairX);
    HASH(crosshairY);
    HASH(scrollX);
    HASH(mouseHeld);
    HASH(mouseClicked);
    HASH(programRunning);
    HASH(menuActive);
    HASH(instructionsActive);
    HASH(creditsActive);
    HASH(gameRunning);
    HASH(hoverStart);
    HASH(hoverInstructions);
    HASH(hoverQuit);
    HASH(hoverBack);
    HASH(ammo);
    HASH(score);
    HASH(frontRowX);
    HASH(frontRowAlive);
    HASH(middleRowX);
    HASH(middleRowAlive);
    HASH(backRowX);
    HASH(backRowAlive);
    HASH(meerkatX);
    HASH(meerkatY);
    HASH(meerkatStep);
    HASH(meerkatDeathTimer);
    HASH(crateWorldX);
    HASH(crateX);
    HASH(crateY);
    HASH(crateFallSpeed);
    HASH(holeX);
    HASH(holeY);
    return stateHash;
}
