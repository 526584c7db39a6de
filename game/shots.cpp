// What a shot hits: every target is tested for every shot, and the shot
// scores for every box it lies in.
#include "game/game.h"

#include "shell/shell.h"
#include "sound/sound.h"

// The lowest row of each meerkat that can be hit, near the top of its rock.
static const int meerkatHitBottom[3] = {601, 650, 525};

// A soldier row's hit box: x from the soldier's x to x + width, y from top to
// bottom, all inclusive.
struct RowTarget {
    float* x;
    BYTE* alive;
    int count;
    float width;
    int top;
    int bottom;
    int points;
    LONG volume;
};

// Soldier hits of one shot share one hit voice: the first hit that finds a
// voice idle plays it, later hits of the same shot play none.
static void ShootRow(const RowTarget& row, int* hitSoundPlayed) {
    for (int i = 0; i < row.count; i++) {
        if (crosshairX >= row.x[i] && crosshairX <= row.x[i] + row.width && crosshairY >= row.top &&
            crosshairY <= row.bottom) {
            // A soldier already down is hit, scored and heard all the same.
            row.alive[i] = 0;
            score += row.points;
            if (!*hitSoundPlayed)
                PlayFirstIdleVoice(hitGroup, 5, row.volume, hitSoundPlayed);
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
            xxxDSound_Play(soundBuffers[2], 0, -300);
        }
    }

    // The front row's box reaches three rows above the soldiers' picture.
    const RowTarget backRow = {backRowX, backRowAlive, 16, 38.0f, 107, 222, 20, -1200};
    const RowTarget middleRow = {middleRowX, middleRowAlive, 11, 51.0f, 160, 313, 10, -800};
    const RowTarget frontRow = {frontRowX, frontRowAlive, 7, 64.0f, 406, 600, 5, -400};
    ShootRow(backRow, &hitSoundPlayed);
    ShootRow(middleRow, &hitSoundPlayed);
    ShootRow(frontRow, &hitSoundPlayed);

    TestCrateHit();
}
