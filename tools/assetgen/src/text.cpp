/*
 * Draws lettering by turning strings into cairo paths, using five DejaVu faces held in one table
 * for the whole process. loadFonts fills the table; selectFont then sets face, size and unhinted
 * rendering on a context, and measuring and path building use whatever that context has selected.
 * drawTextPath paints the path built before it: shadow first, then outline, then gradient fill. So
 * loadFonts must come before selectFont, and releaseFonts after the last use of the fonts.
 */
#include "text.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <stdexcept>

namespace assetgen {

namespace {

struct FontEntry {
    const char* file;
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
};

FT_Library library = nullptr;
// In the order of enum Font, whose value indexes this table in selectFont: Font::Serif is 2 and
// picks DejaVuSerif.ttf.
std::array<FontEntry, 5> fonts = {{{"DejaVuSans.ttf"},
                                   {"DejaVuSans-Bold.ttf"},
                                   {"DejaVuSerif.ttf"},
                                   {"DejaVuSerif-Bold.ttf"},
                                   {"DejaVuSansCondensed-Bold.ttf"}}};

} // namespace

void loadFonts(const std::string& fontDir) {
    if (FT_Init_FreeType(&library) != 0) {
        throw std::runtime_error("cannot start FreeType");
    }
    for (auto& f : fonts) {
        const std::string path = fontDir + "/" + f.file;
        if (FT_New_Face(library, path.c_str(), 0, &f.face) != 0) {
            throw std::runtime_error("cannot load font " + path);
        }
        f.cairoFace = cairo_ft_font_face_create_for_ft_face(f.face, 0);
    }
}

void releaseFonts() {
    for (auto& f : fonts) {
        if (f.cairoFace) {
            // The cairo face is built on the FreeType face, so it is released first, then the
            // face, and the library last.
            cairo_font_face_destroy(f.cairoFace);
            f.cairoFace = nullptr;
        }
        if (f.face) {
            FT_Done_Face(f.face);
            f.face = nullptr;
        }
    }
    if (library) {
        FT_Done_FreeType(library);
        library = nullptr;
    }
}

void selectFont(cairo_t* cr, Font font, double size) {
    cairo_set_font_face(cr, fonts[static_cast<size_t>(font)].cairoFace);
    cairo_set_font_size(cr, size);
    // Outlines only: no hinting, so glyph shapes are the same everywhere.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

TextBox measure(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return {e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance};
}

void textPathCentered(cairo_t* cr, const std::string& text, double cx, double cy) {
    const TextBox box = measure(cr, text);
    // The bearings are taken off so that the ink, not the pen, is centred: with x = 1, width = 10
    // and cx = 50 the pen goes to 44 and the ink spans 45 to 55.
    textPathAt(cr, text, cx - box.width / 2 - box.x, cy - box.height / 2 - box.y);
}

void textPathAt(cairo_t* cr, const std::string& text, double x, double baseline) {
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text.c_str());
}

void drawTextPath(cairo_t* cr, const TextStyle& style, double top, double bottom) {
    // A copy is kept because each painting pass consumes the current path.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadowOffset > 0) {
        cairo_save(cr);
        cairo_translate(cr, style.shadowOffset, style.shadowOffset);
        cairo_append_path(cr, path);
        cairo_set_source_rgba(cr, 0, 0, 0, style.shadowAlpha);
        if (style.outlineWidth > 0) {
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (style.outlineWidth > 0) {
        cairo_append_path(cr, path);
        setSource(cr, style.outline);
        // A stroke is centred on the path and the later fill covers its inner half, so the width
        // is doubled to leave outlineWidth showing outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke(cr);
    }
    cairo_append_path(cr, path);
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(grad, 0, style.top.r, style.top.g, style.top.b);
    cairo_pattern_add_color_stop_rgb(grad, 1, style.bottom.r, style.bottom.g, style.bottom.b);
    cairo_set_source(cr, grad);
    cairo_fill(cr);
    cairo_pattern_destroy(grad);
    cairo_path_destroy(path);
}

} // namespace assetgen
