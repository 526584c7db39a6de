// Aiming, panning and firing. The crosshair rule and the click latch are
// shared with the title menu, the instructions and the credits.
#include "game/game.h"

#include "state/game_state.h"
#include "sound/sound.h"

#include <dinput.h>

// Applies the mouse motion per axis, only when the crosshair stays within
// its limits; a move past a limit is dropped whole, not clamped.
void MoveCrosshair() {
    if (crosshairX + mouseState.lX <= crosshairRight && crosshairX + mouseState.lX >= crosshairLeft)
        crosshairX += mouseState.lX;
    if (crosshairY + mouseState.lY <= crosshairBottom && crosshairY + mouseState.lY >= crosshairTop)
        crosshairY += mouseState.lY;
}

// A click completes when the button is seen up after having been seen down.
void UpdateClickLatch() {
    if (mouseState.rgbButtons[0] & 0x80) {
        mouseHeld = 1;
        mouseClicked = 0;
    }
    if (mouseHeld == 1 && !(mouseState.rgbButtons[0] & 0x80))
        mouseClicked = 1;
}

// Stores a bullet hole for a shot at the crosshair, in panorama coordinates
// (the main wall's layer, which moves mainWallFactor times as fast as the
// pan), in the first free slot. Shots above row 305 leave no hole, nor do shots once every
// slot is taken.
static void PlaceBulletHole() {
    if (crosshairY < 305)
        return;
    for (int i = 0; i < holeSlotCount; i++) {
        if (holeX[i] == freeHole) {
            holeX[i] = crosshairX + (int)(scrollX * -1.0f * mainWallFactor);
            holeY[i] = crosshairY;
            return;
        }
    }
}

// One frame of the player's hands: aim, fire a completed click, pan with the
// arrow keys, and leave for the title menu with Escape. Works on the input
// last polled; it polls nothing itself.
void HandlePlayInput() {
    MoveCrosshair();
    UpdateClickLatch();

    // A completed click fires when a shot is left; without one it stays
    // latched.
    if (mouseClicked == 1 && ammo >= 1) {
        ammo = ammo - 1;
        mouseClicked = 0;
        mouseHeld = 0;

        int played = 0;
        PlayFirstIdleVoice(shotGroup, shotVoices, -1000, &played);

        // Tested against the positions of the frame on screen: the pan below
        // and the layout of this frame come after it.
        ResolveShot();
        PlaceBulletHole();
    }

    if ((keyboardState[DIK_RIGHT] & 0x80) && scrollX > -1970)
        scrollX = scrollX - 10;
    if ((keyboardState[DIK_LEFT] & 0x80) && scrollX < 0)
        scrollX = scrollX + 10;

    // The rest of this frame is still drawn; the menu opens at the next pass.
    if (keyboardState[DIK_ESCAPE] & 0x80) {
        gameRunning = 0;
        menuActive = 1;
    }
}
