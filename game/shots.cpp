// What a shot hits: every target is tested for every shot, and the shot
// scores for every box it lies in.
#include "game/game.h"

#include "state/game_state.h"
#include "sound/sound.h"

// The lowest row of each meerkat that can be hit, near the top of its rock.
static const int meerkatHitBottom[3] = {601, 650, 525};

// Shoots at one soldier row. A soldier's hit box runs from his x to
// x + width and from row top to row bottom, all inclusive. Soldier hits of
// one shot share one hit voice: the first hit that finds a voice idle plays
// it, later hits of the same shot play none.
static void ShootRow(const float* rowX, BYTE* rowAlive, int count, float width, int top, int bottom,
                     int points, LONG volume, int* hitSoundPlayed) {
    for (int i = 0; i < count; i++) {
        if (crosshairX >= rowX[i] && crosshairX <= rowX[i] + width && crosshairY >= top &&
            crosshairY <= bottom) {
            // A soldier already down is hit, scored and heard all the same.
            rowAlive[i] = 0;
            score += points;
            if (!*hitSoundPlayed)
                PlayFirstIdleVoice(hitGroup, hitVoices, volume, hitSoundPlayed);
        }
    }
}

void ResolveShot() {
    int hitSoundPlayed = 0;

    // A meerkat hit only marks the meerkat; it scores at the end of the frame.
    for (int k = 0; k < 3; k++) {
        if (crosshairX >= meerkatX[k] && crosshairX <= meerkatX[k] + 35 &&
            crosshairY >= meerkatY[k] + 2 && crosshairY <= meerkatHitBottom[k]) {
            meerkatStep[k] = 0;
            xxxDSound_Play(soundBuffers[soundMeerkatHit], 0, -300);
        }
    }

    // The boxes are the soldiers' pictures, except that the front row's box
    // reaches frontRowHitReach rows above its picture.
    ShootRow(backRowX, backRowAlive, backRowCount, backRowWidth, backRowTop, backRowBottom, 20,
             -1200, &hitSoundPlayed);
    ShootRow(middleRowX, middleRowAlive, middleRowCount, middleRowWidth, middleRowTop,
             middleRowBottom, 10, -800, &hitSoundPlayed);
    ShootRow(frontRowX, frontRowAlive, frontRowCount, frontRowWidth, frontRowTop - frontRowHitReach,
             frontRowBottom, 5, -400, &hitSoundPlayed);

    TestCrateHit();
}
