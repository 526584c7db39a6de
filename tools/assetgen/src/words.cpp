/*
 * Turns descriptions of word lines into pixels and into files. drawWordLine paints a line on a
 * screen; addWordBand records where such a line sits and how it looks, next to a picture of the
 * band without words; addGlyphSheets renders the fonts and sizes those lines use. Layouts and
 * sheets meet through sheetName, which gives both the sheet's file name and the font field of a
 * layout line. Drawing and measuring go through selectFont, so the fonts must be loaded
 * beforehand.
 */
#include "words.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

namespace assetgen {

namespace {

constexpr int kFirstChar = 32, kLastChar = 126, kColumns = 16, kPhases = 3;

std::string fontName(Font font) {
    switch (font) {
    case Font::Sans:
        return "Sans";
    case Font::SansBold:
        return "SansBold";
    case Font::Serif:
        return "Serif";
    case Font::SerifBold:
        return "SerifBold";
    case Font::SansCondensedBold:
        return "SansCondensedBold";
    }
    return "Sans";
}

std::string sheetName(Font font, int size) {
    return fontName(font) + std::to_string(size);
}

int channel(double value) {
    // Clamped first, so the result stays in 0..255; 0.5 gives 127.5, which rounds to 128.
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// The sheet of one font at one size, and its metrics file.
void addGlyphSheet(PictureSet& set, Font font, int size) {
    struct Glyph {
        cairo_text_extents_t e;
        int origin;
    };
    std::vector<Glyph> glyphs;
    int cellWidth = 1, ascent = 0, descent = 0;
    {
        // One pixel is enough, as this canvas only serves to measure.
        Canvas scratch(1, 1);
        selectFont(scratch.cr(), font, size);
        for (int c = kFirstChar; c <= kLastChar; ++c) {
            const char text[2] = {static_cast<char>(c), 0};
            Glyph g;
            cairo_text_extents(scratch.cr(), text, &g.e);
            // One clear column left of the ink, and room for the last phase.
            g.origin = 1 - static_cast<int>(std::floor(g.e.x_bearing));
            // The widest character sets the width of all cells. Ink starting at -0.4 and 8 wide
            // gives origin 2 and 2 + 8 + 2 = 12 columns.
            cellWidth = std::max(
                cellWidth, g.origin + static_cast<int>(std::ceil(g.e.x_bearing + g.e.width)) + 2);
            ascent = std::max(ascent, static_cast<int>(std::ceil(-g.e.y_bearing)));
            descent = std::max(descent, static_cast<int>(std::ceil(g.e.y_bearing + g.e.height)));
            glyphs.push_back(g);
        }
    }
    // Leaves one clear row above the tallest ink and two below the deepest.
    const int baseline = ascent + 1, cellHeight = ascent + descent + 3;
    // Rounds up: 95 characters in 16 columns take (94 + 16) / 16 = 6 rows.
    const int rows = (kLastChar - kFirstChar + kColumns) / kColumns;
    Image sheet;
    sheet.width = kColumns * cellWidth;
    sheet.height = rows * cellHeight;
    sheet.pixels.resize(static_cast<size_t>(sheet.width) * sheet.height);
    for (int phase = 0; phase < kPhases; ++phase) {
        Canvas c(sheet.width, sheet.height);
        cairo_t* cr = c.cr();
        selectFont(cr, font, size);
        for (int i = 0; i <= kLastChar - kFirstChar; ++i) {
            const char text[2] = {static_cast<char>(kFirstChar + i), 0};
            textPathAt(cr, text, (i % kColumns) * cellWidth + glyphs[i].origin + phase / 3.0,
                       (i / kColumns) * cellHeight + baseline);
        }
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        const Image coverage = c.toOpaque();
        // Each pass fills one channel from its own canvas, so the three phases share a single
        // picture.
        for (size_t p = 0; p < sheet.pixels.size(); ++p) {
            uint8_t* channels[kPhases] = {&sheet.pixels[p].r, &sheet.pixels[p].g,
                                          &sheet.pixels[p].b};
            *channels[phase] = coverage.pixels[p].r;
            sheet.pixels[p].a = 255;
        }
    }
    std::ostringstream metrics;
    metrics << "kastellon-glyphs 1\ncell " << cellWidth << ' ' << cellHeight << "\nbaseline "
            << baseline << "\norigins";
    for (const Glyph& g : glyphs)
        metrics << ' ' << g.origin;
    metrics << "\nadvances";
    // Unhinted advances are fractional; scaling keeps the fraction in an integer, so 9.5 is
    // written as 9728.
    for (const Glyph& g : glyphs)
        metrics << ' ' << std::lround(g.e.x_advance * 1024);
    metrics << '\n';
    const std::string name = "Bilder/Worte/" + sheetName(font, size);
    set.add(name + ".bmp", std::move(sheet));
    set.addText(name + ".txt", metrics.str());
}

} // namespace

void drawWordLine(cairo_t* cr, const WordLine& line) {
    selectFont(cr, line.font, line.size);
    double x = line.x;
    if (line.centred)
        x -= measure(cr, line.text).advance / 2;
    // The shadow is painted first so that the line covers it.
    if (line.shadow > 0) {
        textPathAt(cr, line.text, x + line.shadow, line.baseline + line.shadow);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_fill(cr);
    }
    textPathAt(cr, line.text, x, line.baseline);
    setSource(cr, line.colour);
    cairo_fill(cr);
}

void addWordBand(PictureSet& set, const WordBand& band, const Image& withoutWords) {
    const std::string name = "Bilder/Worte/" + band.screen;
    set.add(name + ".bmp", crop(withoutWords, band.x, band.y, band.width, band.height));
    std::ostringstream layout;
    layout << "kastellon-words 1\nband " << band.x << ' ' << band.y << ' ' << band.width << ' '
           << band.height << '\n';
    for (const WordLine& l : band.lines) {
        // Spaces separate the fields, so a line's name must not contain any.
        layout << "line " << l.name << ' ' << sheetName(l.font, l.size) << ' '
               << (l.centred ? "centre" : "left") << ' ' << l.x << ' ' << l.baseline << ' '
               << l.maxWidth << ' ' << channel(l.colour.r) << ' ' << channel(l.colour.g) << ' '
               << channel(l.colour.b) << ' ' << l.shadow << '\n';
    }
    set.addText(name + ".txt", layout.str());
}

void addGlyphSheets(PictureSet& set, const std::vector<WordBand>& bands) {
    // Serves as a set: a font and size used by several lines gives one sheet, and the key order
    // fixes the order in which sheets are added.
    std::map<std::pair<Font, int>, bool> fonts;
    for (const WordBand& band : bands)
        for (const WordLine& line : band.lines)
            fonts[{line.font, line.size}] = true;
    for (const auto& entry : fonts)
        addGlyphSheet(set, entry.first.first, entry.first.second);
}

} // namespace assetgen
