// Lettering with the DejaVu fonts, loaded straight from their files through
// FreeType so the result does not depend on the font configuration.
#pragma once

#include "canvas.hpp"

#include <string>

namespace assetgen {

enum class Font { Sans, SansBold, Serif, SerifBold, SansCondensedBold };

// Loads the fonts from fontDir; throws when one is missing.
void loadFonts(const std::string& fontDir);
void releaseFonts();

void selectFont(cairo_t* cr, Font font, double size);

struct TextBox {
    double x = 0, y = 0, width = 0, height = 0; // ink extents relative to the origin
    double advance = 0;
};
TextBox measure(cairo_t* cr, const std::string& text);

// Adds the text outline to the current path with its ink box centred on
// (cx, cy).
void textPathCentered(cairo_t* cr, const std::string& text, double cx, double cy);
// Adds the text outline with its baseline starting at (x, baseline).
void textPathAt(cairo_t* cr, const std::string& text, double x, double baseline);

// Text filled with a vertical gradient from top to bottom colour, with a dark
// outline of the given width and a soft drop shadow.
struct TextStyle {
    Rgb top{1, 1, 1};
    Rgb bottom{1, 1, 1};
    Rgb outline{0, 0, 0};
    double outlineWidth = 0;
    double shadowOffset = 0;
    double shadowAlpha = 0.5;
};
void drawTextPath(cairo_t* cr, const TextStyle& style, double top, double bottom);

} // namespace assetgen
