#include "scene.hpp"

namespace assetgen {

namespace {

void place(Canvas& c, const PictureSet& set, const char* path, double x, double y) {
    c.blit(set.get(path), static_cast<int>(x), static_cast<int>(y));
}

} // namespace

void composeScene(Canvas& c, const PictureSet& set, double s, const SceneOptions& o) {
    const double far = 1.3 * s, near = 1.5 * s;
    for (int i = 0; i < 5; ++i) {
        place(c, set, "Bilder/Hintergrund/Himmel.bmp", s + 600 * i, 0);
    }
    for (int i = 0; i < 47; ++i) {
        place(c, set, "Bilder/Hintergrund/ZinneKlein.bmp", far + 240 + 64 * i, 172);
    }
    for (int i = 0; i < 7; ++i) {
        place(c, set, "Bilder/Hintergrund/Gras.bmp", near + 600 * i, 468);
    }
    for (int i = 0; i < 98; ++i) {
        place(c, set, "Bilder/Hintergrund/MauerKlein.bmp", far + 215 + 32 * i, 200);
    }
    for (double x : {215.0, 3270.0}) {
        place(c, set, "Bilder/Hintergrund/TurmmauerKlein.bmp", far + x, 200);
        place(c, set, "Bilder/Hintergrund/TurmspitzeKlein.bmp", far + x, 136);
    }
    place(c, set, "Bilder/Hintergrund/MauerLinks.bmp", far + 45, 202);
    place(c, set, "Bilder/Hintergrund/MauerRechts.bmp", far + 3330, 202);
    if (o.soldiers) {
        for (int i = 0; i < 16; ++i) {
            place(c, set, "Bilder/Soldaten/SoldatBlauHinten.bmp", far + 320 + 190 * i, 107);
        }
        for (int i = 0; i < 11; ++i) {
            place(c, set, "Bilder/Soldaten/SoldatBlauMitte.bmp", near + 200 + 340 * i, 160);
        }
    }
    for (int i = 0; i < 37; ++i) {
        place(c, set, "Bilder/Hintergrund/Zinne.bmp", near + 140 + 100 * i, 250);
    }
    for (int i = 0; i < 80; ++i) {
        place(c, set, "Bilder/Hintergrund/Mauer.bmp", near + 140 + 50 * i, 300);
    }
    for (double x : {0.0, 1650.0, 2150.0, 3840.0}) {
        place(c, set, "Bilder/Hintergrund/Turmmauer.bmp", near + x, 300);
        place(c, set, "Bilder/Hintergrund/Turmspitze.bmp", near + x, 200);
    }
    place(c, set, "Bilder/Hintergrund/Tor.bmp", near + 1800, 300);
    if (o.soldiers) {
        for (int i = 0; i < 7; ++i) {
            place(c, set, "Bilder/Soldaten/SoldatBlauVorne.bmp", near + 100 + 525 * i, 409);
        }
    }
    if (o.foreground) {
        const double rockX[] = {500, 1560, 2700};
        const double rockY[] = {600, 650, 520};
        const double meerkatY[] = {560, 600, 470};
        for (int k = 0; k < 3; ++k) {
            place(c, set,
                  k == o.deadMeerkat ? "Bilder/Figuren/ErdmaennchenTod.bmp"
                                     : "Bilder/Figuren/Erdmaennchen.bmp",
                  near + rockX[k] + 30, meerkatY[k]);
        }
        for (int k = 0; k < 3; ++k) {
            place(c, set, "Bilder/Objekte/Felsen.bmp", near + rockX[k], rockY[k]);
        }
        place(c, set, "Bilder/Objekte/Kiste.bmp", near + 1200, o.crateY);
        place(c, set, "Bilder/Objekte/Fallschirm.bmp", near + 1200, o.crateY - 100);
    }
    if (o.hud) {
        static const char* const digits[] = {"Null",  "Eins",  "Zwei",   "Drei", "Vier",
                                             "Fuenf", "Sechs", "Sieben", "Acht", "Neun"};
        place(c, set, "Bilder/Objekte/Fadenkreuz.bmp", o.crosshairX - 23, o.crosshairY - 23);
        place(c, set, "Bilder/Hintergrund/Gewehr.bmp", 50, 650);
        const int ammo[] = {o.ammo / 10 % 10, o.ammo % 10};
        for (int i = 0; i < 2; ++i) {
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
