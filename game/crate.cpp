// The supply crate sinking on its parachute. Hitting it gives 11 shots and
// sends a new crate down from above the screen at a random place.
#include "game/game.h"

#include "state/game_state.h"
#include "sound/sound.h"

#include <cstdlib>

// The crate sinks while its top is not below this row, and rests at 600.
static const float crateGround = 599.0f;

// The last test of every shot. The new place is drawn from the whole width
// of the panorama, so a crate can land where the view never reaches.
void TestCrateHit() {
    if (crosshairX >= crateX && crosshairX <= crateX + crateWidth && crosshairY >= crateY &&
        crosshairY <= crateY + crateHeight) {
        // No limit here: the counter holds the ammunition at 99 when it draws it.
        ammo = ammo + 11;
        crateWorldX = rand() % 4000;
        crateY = -crateHeight; // its bottom edge at the top of the screen
        xxxDSound_Play(soundBuffers[soundCrateHit], 0, -500);
    }
}

void CrateFallStep() {
    if (crateY <= crateGround)
        crateY = crateY + crateFallSpeed;
}

// The parachute stands on the crate's top edge.
void PlaceParachute() {
    parachuteY = crateY - parachuteHeight;
}
