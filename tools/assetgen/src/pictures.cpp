#include "pictures.hpp"

#include <stdexcept>

namespace assetgen {

const PictureEntry kPictures[51] = {
    {"Bilder/Hintergrund/Himmel.bmp", 600, 468, false},
    {"Bilder/Hintergrund/Gras.bmp", 600, 300, false},
    {"Bilder/Hintergrund/Mauer.bmp", 50, 250, false},
    {"Bilder/Hintergrund/MauerKlein.bmp", 32, 160, false},
    {"Bilder/Hintergrund/Tor.bmp", 350, 250, false},
    {"Bilder/Hintergrund/MauerLinks.bmp", 202, 348, true},
    {"Bilder/Hintergrund/MauerRechts.bmp", 202, 348, true},
    {"Bilder/Hintergrund/Turmmauer.bmp", 140, 250, false},
    {"Bilder/Hintergrund/TurmmauerKlein.bmp", 89, 160, false},
    {"Bilder/Hintergrund/Zinne.bmp", 50, 50, false},
    {"Bilder/Hintergrund/ZinneKlein.bmp", 32, 32, false},
    {"Bilder/Hintergrund/Turmspitze.bmp", 140, 100, true},
    {"Bilder/Hintergrund/TurmspitzeKlein.bmp", 90, 64, true},
    {"Bilder/Hintergrund/Gewehr.bmp", 400, 103, true},
    {"Bilder/Objekte/Fadenkreuz.bmp", 51, 51, true},
    {"Bilder/Objekte/Schussloch.bmp", 7, 7, true},
    {"Bilder/Objekte/Felsen.bmp", 135, 93, true},
    {"Bilder/Figuren/Erdmaennchen.bmp", 50, 86, true},
    {"Bilder/Figuren/ErdmaennchenTod.bmp", 50, 86, true},
    {"Bilder/Objekte/Kiste.bmp", 100, 78, true},
    {"Bilder/Objekte/Fallschirm.bmp", 100, 100, true},
    {"Bilder/Zahlen/Null.bmp", 60, 75, true},
    {"Bilder/Zahlen/Eins.bmp", 60, 75, true},
    {"Bilder/Zahlen/Zwei.bmp", 60, 75, true},
    {"Bilder/Zahlen/Drei.bmp", 60, 75, true},
    {"Bilder/Zahlen/Vier.bmp", 60, 75, true},
    {"Bilder/Zahlen/Fuenf.bmp", 60, 75, true},
    {"Bilder/Zahlen/Sechs.bmp", 60, 75, true},
    {"Bilder/Zahlen/Sieben.bmp", 60, 75, true},
    {"Bilder/Zahlen/Acht.bmp", 60, 75, true},
    {"Bilder/Zahlen/Neun.bmp", 60, 75, true},
    {"Bilder/Schusszahlen/NullS.bmp", 50, 40, true},
    {"Bilder/Schusszahlen/EinsS.bmp", 50, 40, true},
    {"Bilder/Schusszahlen/ZweiS.bmp", 50, 40, true},
    {"Bilder/Schusszahlen/DreiS.bmp", 50, 40, true},
    {"Bilder/Schusszahlen/VierS.bmp", 50, 40, true},
    {"Bilder/Schusszahlen/FuenfS.bmp", 50, 40, true},
    {"Bilder/Schusszahlen/SechsS.bmp", 50, 40, true},
    {"Bilder/Schusszahlen/SiebenS.bmp", 50, 40, true},
    {"Bilder/Schusszahlen/AchtS.bmp", 50, 40, true},
    {"Bilder/Schusszahlen/NeunS.bmp", 50, 40, true},
    {"Bilder/Soldaten/SoldatBlauVorne.bmp", 64, 191, true},
    {"Bilder/Soldaten/SoldatBlauMitte.bmp", 51, 153, true},
    {"Bilder/Soldaten/SoldatBlauHinten.bmp", 38, 115, true},
    {"Bilder/Haupt/Hauptbild.bmp", 1024, 768, false},
    {"Bilder/Haupt/Anleitung.bmp", 1024, 768, false},
    {"Bilder/Haupt/Knopf1.bmp", 295, 79, false},
    {"Bilder/Haupt/Knopf2.bmp", 295, 79, false},
    {"Bilder/Haupt/Knopf3.bmp", 295, 79, false},
    {"Bilder/Haupt/Knopf4.bmp", 171, 56, false},
    {"Bilder/Haupt/Credits.bmp", 1024, 768, false},
};

void PictureSet::add(const std::string& path, Image image) {
    images_[path] = std::move(image);
}

const Image& PictureSet::get(const std::string& path) const {
    auto it = images_.find(path);
    if (it == images_.end()) {
        throw std::runtime_error("picture not drawn yet: " + path);
    }
    return it->second;
}

} // namespace assetgen
