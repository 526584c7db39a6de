// The screens around play: the title menu with Start, Instructions and Quit,
// the instructions screen with its Back button, and the credits shown once
// when the program ends. Each is a loop of its own that ends with a page flip
// per pass and returns only when the screen is left.
#include "shell/shell.h"

#include "game/game.h"
#include "platform/platform.h"
#include "sound/sound.h"

#include <ddraw.h>

// A button: its hit box counts all four edges as inside; the same numbers
// as a RECT give the highlight, which ends one pixel short on the right and
// at the bottom.
struct Button {
    int left, top, right, bottom;
};

static const Button startButton = {361, 193, 656, 272};
static const Button instructionsButton = {361, 297, 656, 376};
static const Button quitButton = {361, 397, 656, 476};
static const Button backButton = {29, 676, 200, 732};

static int CrosshairOver(const Button& button) {
    return crosshairX >= button.left && crosshairX <= button.right && crosshairY >= button.top &&
           crosshairY <= button.bottom;
}

static void DrawHighlight(LPDIRECTDRAWSURFACE picture, const Button& button) {
    RECT rect;
    SetRect(&rect, button.left, button.top, button.right, button.bottom);
    backBuffer->Blt(&rect, picture, NULL, DDBLT_WAIT, NULL);
}

static void ClearBackBuffer() {
    backBuffer->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &clearFx);
}

// A full-screen picture; the title and instructions pictures go without
// DDBLT_WAIT, the credits with it.
static void DrawScreenPicture(LPDIRECTDRAWSURFACE picture, DWORD flags) {
    RECT rect;
    SetRect(&rect, 0, 0, 1024, 768);
    backBuffer->Blt(&rect, picture, NULL, flags, NULL);
}

static void DrawMenuCrosshair() {
    RECT rect;
    SetRect(&rect, crosshairX - 23, crosshairY - 23, crosshairX + 28, crosshairY + 28);
    backBuffer->Blt(&rect, imgFadenkreuz, NULL, DDBLT_KEYSRC | DDBLT_WAIT, NULL);
}

// Menu buttons take a completed click without resetting the latch: the click
// that chose Start is still there for the first play frame.
void RunMenu() {
    int played;

    while (menuActive == 1) {
        // One hover voice at most per pass, shared by the three buttons.
        played = 0;

        ClearBackBuffer();
        PollInput(); // no key is looked at in the menu
        MoveCrosshair();
        DrawScreenPicture(imgHauptbild, 0);

        if (CrosshairOver(startButton)) {
            if (hoverStart == 0)
                PlayFirstIdleVoice(hoverGroup, 4, 0, &played);
            DrawHighlight(imgKnopf1, startButton);
            UpdateClickLatch();
            if (mouseClicked == 1) {
                menuActive = 0;
                gameRunning = 1;
                NewGame(); // puts the crosshair at (500, 340), over Instructions
            }
            hoverStart = 1;
        }
        if (!CrosshairOver(startButton))
            hoverStart = 0;

        // Only while the menu is still open: after Start the crosshair lands
        // in this box with the click still latched.
        if (CrosshairOver(instructionsButton) && menuActive == 1) {
            if (hoverInstructions == 0)
                PlayFirstIdleVoice(hoverGroup, 4, 0, &played);
            DrawHighlight(imgKnopf2, instructionsButton);
            UpdateClickLatch();
            if (mouseClicked == 1) {
                menuActive = 0;
                instructionsActive = 1;
                RunInstructions();
            }
            hoverInstructions = 1;
        }
        if (!CrosshairOver(instructionsButton))
            hoverInstructions = 0;

        if (CrosshairOver(quitButton)) {
            if (hoverQuit == 0)
                PlayFirstIdleVoice(hoverGroup, 4, 0, &played);
            DrawHighlight(imgKnopf3, quitButton);
            UpdateClickLatch();
            if (mouseClicked == 1) {
                menuActive = 0;
                programRunning = 0;
            }
            hoverQuit = 1;
        }
        if (!CrosshairOver(quitButton))
            hoverQuit = 0;

        DrawMenuCrosshair();
        primarySurface->Flip(NULL, DDFLIP_WAIT);
    }
}

// Runs inside the menu pass that chose it; starts and ends with the latch idle.
void RunInstructions() {
    mouseHeld = 0;
    mouseClicked = 0;

    while (instructionsActive == 1) {
        ClearBackBuffer();
        PollInput(); // no key is looked at here either
        MoveCrosshair();
        DrawScreenPicture(imgAnleitung, 0);

        if (CrosshairOver(backButton)) {
            if (hoverBack == 0)
                xxxDSound_Play(soundBuffers[0], 0, 0);
            DrawHighlight(imgKnopf4, backButton);
            UpdateClickLatch();
            if (mouseClicked == 1) {
                menuActive = 1;
                instructionsActive = 0;
            }
            hoverBack = 1;
        }
        if (!CrosshairOver(backButton))
            hoverBack = 0;

        DrawMenuCrosshair();
        primarySurface->Flip(NULL, DDFLIP_WAIT);
    }

    mouseHeld = 0;
    mouseClicked = 0;
}

// Shown once after Quit until a click made on this screen completes: the
// latch starts idle, so the click that chose Quit does not count.
void ShowCredits() {
    mouseHeld = 0;
    mouseClicked = 0;

    while (creditsActive == 1) {
        PollMouse();
        DrawScreenPicture(imgCredits, DDBLT_WAIT);
        primarySurface->Flip(NULL, DDFLIP_WAIT);
        UpdateClickLatch();
        if (mouseClicked == 1)
            creditsActive = 0;
    }
}
