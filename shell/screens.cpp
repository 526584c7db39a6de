// The screens around play: the title menu with Start, Instructions and Quit,
// the instructions screen with its Back button, and the credits shown once
// when the program ends. Each is a loop of its own that handles the window's
// messages, ends with a page flip per pass and returns when the screen is
// left or the window is closed.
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
    SetRect(&rect, 0, 0, screenWidth, screenHeight);
    backBuffer->Blt(&rect, picture, NULL, flags, NULL);
}

static void DrawMenuCrosshair() {
    RECT rect;
    SetRect(&rect, crosshairX - crosshairBefore, crosshairY - crosshairBefore,
            crosshairX + crosshairAfter, crosshairY + crosshairAfter);
    backBuffer->Blt(&rect, imgFadenkreuz, NULL, DDBLT_KEYSRC | DDBLT_WAIT, NULL);
}

// Window messages that arrive while a screen runs are taken and handled as
// the main loop handles them. The quit message (the window was closed) ends
// the program at once: every screen flag goes down, so the screens return,
// no credits are shown and the main loop ends. Returns 0 then, 1 otherwise.
static int HandleScreenMessages() {
    MSG msg;

    while (PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        if (!GetMessage(&msg, NULL, 0, 0)) {
            menuActive = 0;
            instructionsActive = 0;
            creditsActive = 0;
            gameRunning = 0;
            programRunning = 0;
            return 0;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 1;
}

// Whether the window was closed while a screen ran: the program is ending
// and, unlike after Quit, without its credits.
static int WindowClosed() {
    return programRunning == 0 && creditsActive == 0;
}

// One title-menu button in one pass. While the menu is open and the
// crosshair is over it: the hover voice on arrival (one per pass, shared
// through `played`), the highlight, the click latch, and `choose` on a
// completed click. Its hover flag is then set, and cleared whenever the
// crosshair is off it, looked at after `choose` has moved the crosshair.
static void MenuButton(const Button& button, LPDIRECTDRAWSURFACE highlight, BYTE* hover,
                       int* played, void (*choose)()) {
    if (CrosshairOver(button) && menuActive == 1) {
        if (*hover == 0)
            PlayFirstIdleVoice(hoverGroup, hoverVoices, 0, played);
        DrawHighlight(highlight, button);
        UpdateClickLatch();
        if (mouseClicked == 1)
            choose();
        *hover = 1;
    }
    if (!CrosshairOver(button))
        *hover = 0;
}

static void ChooseStart() {
    menuActive = 0;
    gameRunning = 1;
    NewGame(); // puts the crosshair at (500, 340), over Instructions
}

static void ChooseInstructions() {
    menuActive = 0;
    instructionsActive = 1;
    RunInstructions();
}

static void ChooseQuit() {
    menuActive = 0;
    programRunning = 0;
}

// Menu buttons take a completed click without resetting the latch: the click
// that chose Start is still there for the first play frame. Each button acts
// only while the menu is still open: after Start the crosshair lands in the
// Instructions box with the click still latched.
void RunMenu() {
    int played;

    while (menuActive == 1) {
        if (!HandleScreenMessages())
            return;

        // One hover voice at most per pass, shared by the three buttons.
        played = 0;

        ClearBackBuffer();
        PollInput(); // no key is looked at in the menu
        MoveCrosshair();
        DrawScreenPicture(imgHauptbild, 0);

        MenuButton(startButton, imgKnopf1, &hoverStart, &played, ChooseStart);
        MenuButton(instructionsButton, imgKnopf2, &hoverInstructions, &played, ChooseInstructions);
        if (WindowClosed()) // while the instructions showed
            return;
        MenuButton(quitButton, imgKnopf3, &hoverQuit, &played, ChooseQuit);

        DrawMenuCrosshair();
        primarySurface->Flip(NULL, DDFLIP_WAIT);
    }
}

// Runs inside the menu pass that chose it; starts and ends with the latch idle.
void RunInstructions() {
    mouseHeld = 0;
    mouseClicked = 0;

    while (instructionsActive == 1) {
        if (!HandleScreenMessages())
            return;

        ClearBackBuffer();
        PollInput(); // no key is looked at here either
        MoveCrosshair();
        DrawScreenPicture(imgAnleitung, 0);

        if (CrosshairOver(backButton)) {
            if (hoverBack == 0)
                xxxDSound_Play(soundBuffers[soundHover], 0, 0);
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
        if (!HandleScreenMessages())
            return;

        PollMouse();
        DrawScreenPicture(imgCredits, DDBLT_WAIT);
        primarySurface->Flip(NULL, DDFLIP_WAIT);
        UpdateClickLatch();
        if (mouseClicked == 1)
            creditsActive = 0;
    }
}
