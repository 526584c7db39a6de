// The words on the screens that depend on the player's input (the title's
// hint, the instructions' control rows, the credits' last line). The
// pictures carry the words for mouse and keys with the default bindings; so
// that the stand-in can put other words in their place, the generator also
// writes, under Bilder/Worte/:
//
//   <Screen>.bmp    the band of the screen holding those words, drawn
//                   without them (Hauptbild, Anleitung, Credits)
//   <Screen>.txt    where the band and each line of words sit
//   <Font>.bmp      a glyph sheet of a font at one size (Sans17, ...)
//   <Font>.txt      its metrics
//
// A screen's file, lines of space-separated fields:
//   kastellon-words 1
//   band X Y WIDTH HEIGHT            the band's place on the screen
//   line NAME FONT ALIGN X BASELINE MAXWIDTH R G B SHADOW
//     ALIGN is left (X is where the line starts) or centre (X is its middle);
//     MAXWIDTH the widest the line may be; the colour in 0..255; SHADOW the
//     offset of a black shadow at 60 % under the line, 0 for none.
//
// A font's sheet holds the printable ASCII characters 32..126 in cells of
// one size, 16 to a row, in order. Each cell holds its character three
// times, with the pen moved right by 0, 1/3 and 2/3 of a pixel: the
// coverage of each in the red, green and blue channel (0..255). Its file:
//   kastellon-glyphs 1
//   cell WIDTH HEIGHT
//   baseline Y                       the pen's row in every cell
//   origins O32 .. O126              the pen's column in each cell
//   advances A32 .. A126             each character's advance, in 1/1024 px
#pragma once

#include "pictures.hpp"
#include "text.hpp"

#include <string>
#include <vector>

namespace assetgen {

struct WordLine {
    std::string name;
    Font font;
    int size;
    bool centred; // else it starts at x
    int x;
    int baseline;
    int maxWidth;
    Rgb colour;
    int shadow; // 0: none
    std::string text;
};

struct WordBand {
    std::string screen; // Hauptbild, Anleitung, Credits
    int x, y, width, height;
    std::vector<WordLine> lines;
};

// Draws the line as the screen shows it.
void drawWordLine(cairo_t* cr, const WordLine& line);

// Adds the band's files: its part of `withoutWords` and where its lines sit.
void addWordBand(PictureSet& set, const WordBand& band, const Image& withoutWords);

// Adds a glyph sheet for every font and size the bands use.
void addGlyphSheets(PictureSet& set, const std::vector<WordBand>& bands);

} // namespace assetgen
