/*
 * Paints one view of the castle onto a canvas from back to front, so whatever is drawn later
 * covers what it overlaps. The sky moves by the full pan, the small wall and the main wall each by
 * their own share of it, and the head-up display stays fixed to the screen. The options switch off
 * soldiers, foreground and display separately; soldiers are drawn at two points, because the main
 * wall belongs between their rows.
 */
#include "scene.hpp"

#include "state/world.h"

namespace assetgen {

namespace {

// The casts cut the fraction towards zero, not downwards: 12.7 becomes 12 and -12.7 becomes -12.
void place(Canvas& c, const PictureSet& set, const char* path, double x, double y) {
    c.blit(set.get(path), static_cast<int>(x), static_cast<int>(y));
}

} // namespace

void composeScene(Canvas& c, const PictureSet& set, double s, const SceneOptions& o) {
    const double far = distantFactor * s, near = mainWallFactor * s;
    // With pictures as wide as their step, five tiles span 3000 pixels. At the far pan of -1970
    // the strip still reaches x = 1030, just past a 1024-pixel frame.
    for (int i = 0; i < 5; ++i) {
        place(c, set, "Bilder/Hintergrund/Himmel.bmp", s + 600 * i, 0);
    }
    for (int i = 0; i < 47; ++i) {
        place(c, set, "Bilder/Hintergrund/ZinneKlein.bmp", far + smallBattlementOffset + 64 * i,
              172);
    }
    for (int i = 0; i < 7; ++i) {
        place(c, set, "Bilder/Hintergrund/Gras.bmp", near + 600 * i, 468);
    }
    for (int i = 0; i < 98; ++i) {
        place(c, set, "Bilder/Hintergrund/MauerKlein.bmp", far + smallWallOffset + 32 * i, 200);
    }
    for (double x : smallTowerOffset) {
        place(c, set, "Bilder/Hintergrund/TurmmauerKlein.bmp", far + x, 200);
        place(c, set, "Bilder/Hintergrund/TurmspitzeKlein.bmp", far + x, 136);
    }
    place(c, set, "Bilder/Hintergrund/MauerLinks.bmp", far + leftWallOffset, 202);
    place(c, set, "Bilder/Hintergrund/MauerRechts.bmp", far + rightWallOffset, 202);
    // These two rows come before the main wall, which hides the parts it overlaps. The back row
    // uses the far shift and the middle row the near one, so each stays in place on its own wall
    // while panning.
    if (o.soldiers) {
        for (int i = 0; i < backRowCount; ++i) {
            place(c, set, "Bilder/Soldaten/SoldatBlauHinten.bmp",
                  far + backRowFirst + backRowSpacing * i, backRowTop);
        }
        for (int i = 0; i < middleRowCount; ++i) {
            place(c, set, "Bilder/Soldaten/SoldatBlauMitte.bmp",
                  near + middleRowFirst + middleRowSpacing * i, middleRowTop);
        }
    }
    for (int i = 0; i < 37; ++i) {
        place(c, set, "Bilder/Hintergrund/Zinne.bmp", near + wallOffset + 100 * i, 250);
    }
    for (int i = 0; i < 80; ++i) {
        place(c, set, "Bilder/Hintergrund/Mauer.bmp", near + wallOffset + 50 * i, 300);
    }
    for (double x : towerOffset) {
        place(c, set, "Bilder/Hintergrund/Turmmauer.bmp", near + x, 300);
        place(c, set, "Bilder/Hintergrund/Turmspitze.bmp", near + x, 200);
    }
    place(c, set, "Bilder/Hintergrund/Tor.bmp", near + gateOffset, 300);
    if (o.soldiers) {
        for (int i = 0; i < frontRowCount; ++i) {
            place(c, set, "Bilder/Soldaten/SoldatBlauVorne.bmp",
                  near + frontRowFirst + frontRowSpacing * i, frontRowTop);
        }
    }
    if (o.foreground) {
        // The meerkats half out of their holes, whatever their bobbing.
        const double meerkatY[] = {560, 600, 470};
        // Drawn before the rocks, which then cover the animals' lower parts where they overlap.
        // The default deadMeerkat of -1 matches no k, leaving all three alive.
        for (int k = 0; k < 3; ++k) {
            place(c, set,
                  k == o.deadMeerkat ? "Bilder/Figuren/ErdmaennchenTod.bmp"
                                     : "Bilder/Figuren/Erdmaennchen.bmp",
                  near + meerkatOffset[k], meerkatY[k]);
        }
        for (int k = 0; k < 3; ++k) {
            place(c, set, "Bilder/Objekte/Felsen.bmp", near + rockOffset[k], rockTop[k]);
        }
        place(c, set, "Bilder/Objekte/Kiste.bmp", near + crateStartWorldX, o.crateY);
        place(c, set, "Bilder/Objekte/Fallschirm.bmp", near + crateStartWorldX,
              o.crateY - parachuteHeight);
    }
    if (o.hud) {
        static const char* const digits[] = {"Null",  "Eins",  "Zwei",   "Drei", "Vier",
                                             "Fuenf", "Sechs", "Sieben", "Acht", "Neun"};
        // The aim point lies crosshairBefore pixels inside the picture's left and top edges.
        place(c, set, "Bilder/Objekte/Fadenkreuz.bmp", o.crosshairX - crosshairBefore,
              o.crosshairY - crosshairBefore);
        place(c, set, "Bilder/Hintergrund/Gewehr.bmp", 50, 650);
        // Splits off the last two decimal digits: 35 gives 3 and 5, 7 gives 0 and 7, and 123 would
        // show as 23. Counters must not be negative, as the digits index the name table.
        const int ammo[] = {o.ammo / 10 % 10, o.ammo % 10};
        for (int i = 0; i < 2; ++i) {
            // The temporary string lives until the call returns, so its c_str() stays valid inside
            // place.
            place(c, set, (std::string("Bilder/Schusszahlen/") + digits[ammo[i]] + "S.bmp").c_str(),
                  20 + 50 * i, 690);
        }
        const int score[] = {o.score / 1000 % 10, o.score / 100 % 10, o.score / 10 % 10,
                             o.score % 10};
        for (int i = 0; i < 4; ++i) {
            place(c, set, (std::string("Bilder/Zahlen/") + digits[score[i]] + ".bmp").c_str(),
                  754 + 60 * i, 20);
        }
    }
}

} // namespace assetgen
