// The one list of the game's pictures that the tests hold, written apart
// from the game's own catalogue so that each checks the other: every picture
// in load order with its file, the variable that holds its surface, the size
// it is drawn at (width, height) and whether pure green is transparent in it.
// Expand it with a macro X(file, surface, width, height, keyed).
#pragma once

// The rows name their surfaces without declaring them, so a file needs those variables in scope
// only if its X uses that argument. Some surfaces are array elements such as imgZahlen[0], so X
// must treat the argument as an expression and cannot paste it into a new name. Each digit's index
// equals its value, so those rows must keep their order. Every row but the last ends in a
// backslash, and a row added at the end needs one put on the row before it. The small sizes are
// not all rounded alike: at 0.64, 140 becomes 89 for TurmmauerKlein but 90 for TurmspitzeKlein.
#define KASTELLON_PICTURES(X)                                                                      \
    X("Bilder/Hintergrund/Himmel.bmp", imgHimmel, 600, 468, false)                                 \
    X("Bilder/Hintergrund/Gras.bmp", imgGras, 600, 300, false)                                     \
    X("Bilder/Hintergrund/Mauer.bmp", imgMauer, 50, 250, false)                                    \
    X("Bilder/Hintergrund/MauerKlein.bmp", imgMauerKlein, 32, 160, false)                          \
    X("Bilder/Hintergrund/Tor.bmp", imgTor, 350, 250, false)                                       \
    X("Bilder/Hintergrund/MauerLinks.bmp", imgMauerLinks, 202, 348, true)                          \
    X("Bilder/Hintergrund/MauerRechts.bmp", imgMauerRechts, 202, 348, true)                        \
    X("Bilder/Hintergrund/Turmmauer.bmp", imgTurmmauer, 140, 250, false)                           \
    X("Bilder/Hintergrund/TurmmauerKlein.bmp", imgTurmmauerKlein, 89, 160, false)                  \
    X("Bilder/Hintergrund/Zinne.bmp", imgZinne, 50, 50, false)                                     \
    X("Bilder/Hintergrund/ZinneKlein.bmp", imgZinneKlein, 32, 32, false)                           \
    X("Bilder/Hintergrund/Turmspitze.bmp", imgTurmspitze, 140, 100, true)                          \
    X("Bilder/Hintergrund/TurmspitzeKlein.bmp", imgTurmspitzeKlein, 90, 64, true)                  \
    X("Bilder/Hintergrund/Gewehr.bmp", imgGewehr, 400, 103, true)                                  \
    X("Bilder/Objekte/Fadenkreuz.bmp", imgFadenkreuz, 51, 51, true)                                \
    X("Bilder/Objekte/Schussloch.bmp", imgSchussloch, 7, 7, true)                                  \
    X("Bilder/Objekte/Felsen.bmp", imgFelsen, 135, 93, true)                                       \
    X("Bilder/Figuren/Erdmaennchen.bmp", imgErdmaennchen, 50, 86, true)                            \
    X("Bilder/Figuren/ErdmaennchenTod.bmp", imgErdmaennchenTod, 50, 86, true)                      \
    X("Bilder/Objekte/Kiste.bmp", imgKiste, 100, 78, true)                                         \
    X("Bilder/Objekte/Fallschirm.bmp", imgFallschirm, 100, 100, true)                              \
    X("Bilder/Zahlen/Null.bmp", imgZahlen[0], 60, 75, true)                                        \
    X("Bilder/Zahlen/Eins.bmp", imgZahlen[1], 60, 75, true)                                        \
    X("Bilder/Zahlen/Zwei.bmp", imgZahlen[2], 60, 75, true)                                        \
    X("Bilder/Zahlen/Drei.bmp", imgZahlen[3], 60, 75, true)                                        \
    X("Bilder/Zahlen/Vier.bmp", imgZahlen[4], 60, 75, true)                                        \
    X("Bilder/Zahlen/Fuenf.bmp", imgZahlen[5], 60, 75, true)                                       \
    X("Bilder/Zahlen/Sechs.bmp", imgZahlen[6], 60, 75, true)                                       \
    X("Bilder/Zahlen/Sieben.bmp", imgZahlen[7], 60, 75, true)                                      \
    X("Bilder/Zahlen/Acht.bmp", imgZahlen[8], 60, 75, true)                                        \
    X("Bilder/Zahlen/Neun.bmp", imgZahlen[9], 60, 75, true)                                        \
    X("Bilder/Schusszahlen/NullS.bmp", imgSchusszahlen[0], 50, 40, true)                           \
    X("Bilder/Schusszahlen/EinsS.bmp", imgSchusszahlen[1], 50, 40, true)                           \
    X("Bilder/Schusszahlen/ZweiS.bmp", imgSchusszahlen[2], 50, 40, true)                           \
    X("Bilder/Schusszahlen/DreiS.bmp", imgSchusszahlen[3], 50, 40, true)                           \
    X("Bilder/Schusszahlen/VierS.bmp", imgSchusszahlen[4], 50, 40, true)                           \
    X("Bilder/Schusszahlen/FuenfS.bmp", imgSchusszahlen[5], 50, 40, true)                          \
    X("Bilder/Schusszahlen/SechsS.bmp", imgSchusszahlen[6], 50, 40, true)                          \
    X("Bilder/Schusszahlen/SiebenS.bmp", imgSchusszahlen[7], 50, 40, true)                         \
    X("Bilder/Schusszahlen/AchtS.bmp", imgSchusszahlen[8], 50, 40, true)                           \
    X("Bilder/Schusszahlen/NeunS.bmp", imgSchusszahlen[9], 50, 40, true)                           \
    X("Bilder/Soldaten/SoldatBlauVorne.bmp", imgSoldatBlauVorne, 64, 191, true)                    \
    X("Bilder/Soldaten/SoldatBlauMitte.bmp", imgSoldatBlauMitte, 51, 153, true)                    \
    X("Bilder/Soldaten/SoldatBlauHinten.bmp", imgSoldatBlauHinten, 38, 115, true)                  \
    X("Bilder/Haupt/Hauptbild.bmp", imgHauptbild, 1024, 768, false)                                \
    X("Bilder/Haupt/Anleitung.bmp", imgAnleitung, 1024, 768, false)                                \
    X("Bilder/Haupt/Knopf1.bmp", imgKnopf1, 295, 79, false)                                        \
    X("Bilder/Haupt/Knopf2.bmp", imgKnopf2, 295, 79, false)                                        \
    X("Bilder/Haupt/Knopf3.bmp", imgKnopf3, 295, 79, false)                                        \
    X("Bilder/Haupt/Knopf4.bmp", imgKnopf4, 171, 56, false)                                        \
    X("Bilder/Haupt/Credits.bmp", imgCredits, 1024, 768, false)

// How many pictures the list holds.
#define KASTELLON_COUNT_PICTURE(file, surface, width, height, keyed) +1
// Each row expands to +1, so two rows would give 0 +1 +1 = 2, and the list as it stands gives 51.
// The leading 0 keeps the expression valid even for an empty list. The counting macro drops all
// its arguments, so this compiles without the surfaces being declared. It has to stay defined
// until after this line, because the list is expanded here and not where it is written. Being
// constexpr, the count can serve as an array size or in a static_assert, and it follows the list
// when rows are added or removed.
constexpr int kPictureCount = 0 KASTELLON_PICTURES(KASTELLON_COUNT_PICTURE);
#undef KASTELLON_COUNT_PICTURE
