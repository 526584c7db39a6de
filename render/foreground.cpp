// Everything in front of the castle, then the head-up display: bullet holes,
// meerkats, rocks, the crate and its parachute, the crosshair, the rifle and
// the two counters. A later picture covers an earlier one.
#include "render/render.h"

#include "game/game.h"
#include "platform/platform.h"
#include "state/game_state.h"

#include <ddraw.h>

static const DWORD keyed = DDBLT_WAIT | DDBLT_KEYSRC;

static void DrawPicture(int left, int top, int right, int bottom, LPDIRECTDRAWSURFACE picture) {
    RECT rect;
    SetRect(&rect, left, top, right, bottom);
    backBuffer->Blt(&rect, picture, NULL, keyed, NULL);
}

// A counter place shows the picture of its digit; any other value leaves the
// place empty.
static void DrawDigit(int left, int top, int right, int bottom, LPDIRECTDRAWSURFACE* digits,
                      int value) {
    if (value >= 0 && value <= 9)
        DrawPicture(left, top, right, bottom, digits[value]);
}

// Holes are stored on the main wall's layer, so they move with it when the
// view is panned.
static void DrawBulletHoles() {
    int shift = (int)(scrollX * mainWallFactor);
    for (int i = 0; i < holeSlotCount; i++) {
        if (holeX[i] != freeHole)
            DrawPicture(holeX[i] + shift, holeY[i], holeX[i] + shift + 7, holeY[i] + 7,
                        imgSchussloch);
    }
}

static void DrawMeerkats() {
    for (int k = 0; k < 3; k++) {
        LPDIRECTDRAWSURFACE picture = AdvanceDeathDisplay(k) ? imgErdmaennchenTod : imgErdmaennchen;
        DrawPicture(meerkatX[k], meerkatY[k], meerkatX[k] + 50, meerkatY[k] + 86, picture);
    }
}

// Each rock hides the lower part of the meerkat behind it.
static void DrawRocks() {
    for (int i = 0; i < 3; i++)
        DrawPicture((int)rockX[i], rockTop[i], (int)(rockX[i] + 135), rockTop[i] + 93, imgFelsen);
}

static void DrawCrateAndParachute() {
    CrateFallStep();
    DrawPicture((int)crateX, (int)crateY, (int)(crateX + crateWidth), (int)(crateY + crateHeight),
                imgKiste);
    PlaceParachute();
    DrawPicture((int)parachuteX, (int)parachuteY, (int)(parachuteX + parachuteWidth), (int)crateY,
                imgFallschirm);
}

// Two places, tens and units, at the bottom left, over the rifle's end. This
// is the only upper limit on the ammunition: a crate hit adds 11 without one.
static void DrawAmmoCounter() {
    if (ammo >= 100)
        ammo = 99;
    ammoTensDigit = ammo / 10;
    ammoUnitsDigit = ammo % 10;
    DrawDigit(20, 690, 70, 730, imgSchusszahlen, ammoTensDigit);
    DrawDigit(70, 690, 120, 730, imgSchusszahlen, ammoUnitsDigit);
}

// Four places at the top right. From 10000 points the thousands value is 10
// or more, which has no picture: that place stays empty and the counter shows
// the last three digits.
static void DrawScoreCounter() {
    scoreUnitsDigit = score % 10;
    scoreScratch = score % 100;
    scoreTensDigit = scoreScratch / 10;
    scoreScratch = score % 1000;
    scoreHundredsDigit = scoreScratch / 100;
    scoreThousandsDigit = score / 1000;
    DrawDigit(754, 20, 814, 95, imgZahlen, scoreThousandsDigit);
    DrawDigit(814, 20, 874, 95, imgZahlen, scoreHundredsDigit);
    DrawDigit(874, 20, 934, 95, imgZahlen, scoreTensDigit);
    DrawDigit(934, 20, 994, 95, imgZahlen, scoreUnitsDigit);
}

void DrawForeground() {
    DrawBulletHoles();
    DrawMeerkats();
    DrawRocks();
    DrawCrateAndParachute();
    DrawPicture(crosshairX - crosshairBefore, crosshairY - crosshairBefore,
                crosshairX + crosshairAfter, crosshairY + crosshairAfter, imgFadenkreuz);
    // The rifle covers the crosshair where they overlap.
    DrawPicture(50, 650, 450, 753, imgGewehr);
    DrawAmmoCounter();
    DrawScoreCounter();
}
