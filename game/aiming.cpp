// Aiming, panning and firing. The crosshair rule and the click latch are
// shared with the title menu, the instructions and the credits.
#include "game/game.h"

#include "shell/shell.h"

// Applies the mouse motion per axis, only when the crosshair stays within
// its limits; a move past a limit is dropped whole, not clamped.
void MoveCrosshair() {
    if (crosshairX + mouseState.lX <= 1000 && crosshairX + mouseState.lX >= -24)
        crosshairX += mouseState.lX;
    if (crosshairY + mouseState.lY <= 744 && crosshairY + mouseState.lY >= -24)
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

// Placeholder until firing and panning are built.
void HandlePlayInput() {
    MoveCrosshair();
    UpdateClickLatch();
}
