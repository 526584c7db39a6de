// Placeholder until the picture catalogue is built: no picture is loaded.
#include "platform/platform.h"
#include "shell/shell.h"
LPDIRECTDRAWSURFACE imgHimmel, imgGras, imgMauer, imgMauerKlein, imgTor, imgMauerLinks,
    imgMauerRechts, imgTurmmauer, imgTurmmauerKlein, imgZinne, imgZinneKlein, imgTurmspitze,
    imgTurmspitzeKlein, imgGewehr, imgFadenkreuz, imgSchussloch, imgFelsen, imgErdmaennchen,
    imgErdmaennchenTod, imgKiste, imgFallschirm, imgZahlen[10], imgSchusszahlen[10],
    imgSoldatBlauVorne, imgSoldatBlauMitte, imgSoldatBlauHinten, imgHauptbild, imgAnleitung,
    imgKnopf1, imgKnopf2, imgKnopf3, imgKnopf4, imgCredits;
DDPIXELFORMAT primaryPixelFormat;
DDCOLORKEY colorKey;
void LoadImages() { ResetTargetTables(); }
void InitColorKeys() {}
void ReleaseImages() {}
