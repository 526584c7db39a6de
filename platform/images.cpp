// The picture catalogue: every picture is a BMP file loaded once at start-up
// into a surface of its own, keyed pictures get pure green as their
// transparent colour, and everything is released at the end.
#include "platform/platform.h"

#include "state/game_state.h"

#include <bitmap_util.h>

#include <cstring>

LPDIRECTDRAWSURFACE imgHimmel = NULL;
LPDIRECTDRAWSURFACE imgGras = NULL;
LPDIRECTDRAWSURFACE imgMauer = NULL;
LPDIRECTDRAWSURFACE imgMauerKlein = NULL;
LPDIRECTDRAWSURFACE imgTor = NULL;
LPDIRECTDRAWSURFACE imgMauerLinks = NULL;
LPDIRECTDRAWSURFACE imgMauerRechts = NULL;
LPDIRECTDRAWSURFACE imgTurmmauer = NULL;
LPDIRECTDRAWSURFACE imgTurmmauerKlein = NULL;
LPDIRECTDRAWSURFACE imgZinne = NULL;
LPDIRECTDRAWSURFACE imgZinneKlein = NULL;
LPDIRECTDRAWSURFACE imgTurmspitze = NULL;
LPDIRECTDRAWSURFACE imgTurmspitzeKlein = NULL;
LPDIRECTDRAWSURFACE imgGewehr = NULL;
LPDIRECTDRAWSURFACE imgFadenkreuz = NULL;
LPDIRECTDRAWSURFACE imgSchussloch = NULL;
LPDIRECTDRAWSURFACE imgFelsen = NULL;
LPDIRECTDRAWSURFACE imgErdmaennchen = NULL;
LPDIRECTDRAWSURFACE imgErdmaennchenTod = NULL;
LPDIRECTDRAWSURFACE imgKiste = NULL;
LPDIRECTDRAWSURFACE imgFallschirm = NULL;
LPDIRECTDRAWSURFACE imgZahlen[10] = {NULL};
LPDIRECTDRAWSURFACE imgSchusszahlen[10] = {NULL};
LPDIRECTDRAWSURFACE imgSoldatBlauVorne = NULL;
LPDIRECTDRAWSURFACE imgSoldatBlauMitte = NULL;
LPDIRECTDRAWSURFACE imgSoldatBlauHinten = NULL;
LPDIRECTDRAWSURFACE imgHauptbild = NULL;
LPDIRECTDRAWSURFACE imgAnleitung = NULL;
LPDIRECTDRAWSURFACE imgKnopf1 = NULL;
LPDIRECTDRAWSURFACE imgKnopf2 = NULL;
LPDIRECTDRAWSURFACE imgKnopf3 = NULL;
LPDIRECTDRAWSURFACE imgKnopf4 = NULL;
LPDIRECTDRAWSURFACE imgCredits = NULL;

DDPIXELFORMAT primaryPixelFormat;
DDCOLORKEY colorKey;

// One picture of the catalogue: its file, the variable that holds its
// surface, and whether pure green is transparent in it.
struct Picture {
    const char* fileName;
    LPDIRECTDRAWSURFACE* surface;
    int keyed;
};

// In load order.
static const Picture pictures[] = {
    {"Bilder/Hintergrund/Himmel.bmp", &imgHimmel, 0},
    {"Bilder/Hintergrund/Gras.bmp", &imgGras, 0},
    {"Bilder/Hintergrund/Mauer.bmp", &imgMauer, 0},
    {"Bilder/Hintergrund/MauerKlein.bmp", &imgMauerKlein, 0},
    {"Bilder/Hintergrund/Tor.bmp", &imgTor, 0},
    {"Bilder/Hintergrund/MauerLinks.bmp", &imgMauerLinks, 1},
    {"Bilder/Hintergrund/MauerRechts.bmp", &imgMauerRechts, 1},
    {"Bilder/Hintergrund/Turmmauer.bmp", &imgTurmmauer, 0},
    {"Bilder/Hintergrund/TurmmauerKlein.bmp", &imgTurmmauerKlein, 0},
    {"Bilder/Hintergrund/Zinne.bmp", &imgZinne, 0},
    {"Bilder/Hintergrund/ZinneKlein.bmp", &imgZinneKlein, 0},
    {"Bilder/Hintergrund/Turmspitze.bmp", &imgTurmspitze, 1},
    {"Bilder/Hintergrund/TurmspitzeKlein.bmp", &imgTurmspitzeKlein, 1},
    {"Bilder/Hintergrund/Gewehr.bmp", &imgGewehr, 1},
    {"Bilder/Objekte/Fadenkreuz.bmp", &imgFadenkreuz, 1},
    {"Bilder/Objekte/Schussloch.bmp", &imgSchussloch, 1},
    {"Bilder/Objekte/Felsen.bmp", &imgFelsen, 1},
    {"Bilder/Figuren/Erdmaennchen.bmp", &imgErdmaennchen, 1},
    {"Bilder/Figuren/ErdmaennchenTod.bmp", &imgErdmaennchenTod, 1},
    {"Bilder/Objekte/Kiste.bmp", &imgKiste, 1},
    {"Bilder/Objekte/Fallschirm.bmp", &imgFallschirm, 1},
    {"Bilder/Zahlen/Null.bmp", &imgZahlen[0], 1},
    {"Bilder/Zahlen/Eins.bmp", &imgZahlen[1], 1},
    {"Bilder/Zahlen/Zwei.bmp", &imgZahlen[2], 1},
    {"Bilder/Zahlen/Drei.bmp", &imgZahlen[3], 1},
    {"Bilder/Zahlen/Vier.bmp", &imgZahlen[4], 1},
    {"Bilder/Zahlen/Fuenf.bmp", &imgZahlen[5], 1},
    {"Bilder/Zahlen/Sechs.bmp", &imgZahlen[6], 1},
    {"Bilder/Zahlen/Sieben.bmp", &imgZahlen[7], 1},
    {"Bilder/Zahlen/Acht.bmp", &imgZahlen[8], 1},
    {"Bilder/Zahlen/Neun.bmp", &imgZahlen[9], 1},
    {"Bilder/Schusszahlen/NullS.bmp", &imgSchusszahlen[0], 1},
    {"Bilder/Schusszahlen/EinsS.bmp", &imgSchusszahlen[1], 1},
    {"Bilder/Schusszahlen/ZweiS.bmp", &imgSchusszahlen[2], 1},
    {"Bilder/Schusszahlen/DreiS.bmp", &imgSchusszahlen[3], 1},
    {"Bilder/Schusszahlen/VierS.bmp", &imgSchusszahlen[4], 1},
    {"Bilder/Schusszahlen/FuenfS.bmp", &imgSchusszahlen[5], 1},
    {"Bilder/Schusszahlen/SechsS.bmp", &imgSchusszahlen[6], 1},
    {"Bilder/Schusszahlen/SiebenS.bmp", &imgSchusszahlen[7], 1},
    {"Bilder/Schusszahlen/AchtS.bmp", &imgSchusszahlen[8], 1},
    {"Bilder/Schusszahlen/NeunS.bmp", &imgSchusszahlen[9], 1},
    {"Bilder/Soldaten/SoldatBlauVorne.bmp", &imgSoldatBlauVorne, 1},
    {"Bilder/Soldaten/SoldatBlauMitte.bmp", &imgSoldatBlauMitte, 1},
    {"Bilder/Soldaten/SoldatBlauHinten.bmp", &imgSoldatBlauHinten, 1},
    {"Bilder/Haupt/Hauptbild.bmp", &imgHauptbild, 0},
    {"Bilder/Haupt/Anleitung.bmp", &imgAnleitung, 0},
    {"Bilder/Haupt/Knopf1.bmp", &imgKnopf1, 0},
    {"Bilder/Haupt/Knopf2.bmp", &imgKnopf2, 0},
    {"Bilder/Haupt/Knopf3.bmp", &imgKnopf3, 0},
    {"Bilder/Haupt/Knopf4.bmp", &imgKnopf4, 0},
    {"Bilder/Haupt/Credits.bmp", &imgCredits, 0},
};
static const int pictureCount = sizeof(pictures) / sizeof(pictures[0]);

// Loads every picture in catalogue order. A picture that does not load stays
// null and the game goes on without it. Ends with the start-up reset of the
// hole slots and the soldier rows.
void LoadImages() {
    for (int i = 0; i < pictureCount; i++)
        *pictures[i].surface = LoadBitmapSurface(directDraw, pictures[i].fileName, 0, 0);
    ResetTargetTables();
}

// After the display lost its surfaces: every picture is loaded again into a
// new surface in place of its lost one, and keyed again. Nothing else is
// reset: the game goes on where it was.
void ReloadImages() {
    for (int i = 0; i < pictureCount; i++) {
        if (*pictures[i].surface != NULL)
            (*pictures[i].surface)->Release();
        *pictures[i].surface = LoadBitmapSurface(directDraw, pictures[i].fileName, 0, 0);
    }
    InitColorKeys();
}

// Pure green in the display's own format is the transparent colour of every
// keyed picture. A picture that did not load has no surface to key.
void InitColorKeys() {
    memset(&primaryPixelFormat, 0, sizeof(primaryPixelFormat));
    primaryPixelFormat.dwSize = 32;
    primarySurface->GetPixelFormat(&primaryPixelFormat);

    colorKey.dwColorSpaceLowValue = primaryPixelFormat.dwGBitMask;
    colorKey.dwColorSpaceHighValue = primaryPixelFormat.dwGBitMask;

    for (int i = 0; i < pictureCount; i++) {
        if (pictures[i].keyed && *pictures[i].surface != NULL)
            (*pictures[i].surface)->SetColorKey(DDCKEY_SRCBLT, &colorKey);
    }
}

void ReleaseImages() {
    for (int i = 0; i < pictureCount; i++) {
        if (*pictures[i].surface != NULL) {
            (*pictures[i].surface)->Release();
            *pictures[i].surface = NULL;
        }
    }
}
