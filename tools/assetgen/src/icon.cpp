// kastellon-icon SIZE OUT.png
//
// Draws the game's icon (the same picture as data/kastellon.svg: a castle
// wall on grass under a blue sky, behind a red crosshair) as a SIZE x SIZE
// PNG, for the browser page's web app manifest, which wants bitmaps at fixed
// sizes. The drawing is in the SVG's 128 x 128 units, scaled.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void setColour(cairo_t* cr, unsigned rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -1.5708, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, 1.5708);
    cairo_arc(cr, x + r, y + h - r, r, 1.5708, 3.14159);
    cairo_arc(cr, x + r, y + r, r, 3.14159, 4.71239);
    cairo_close_path(cr);
}

void drawIcon(cairo_t* cr) {
    // Sky, then the grass across the bottom.
    roundedRect(cr, 0, 0, 128, 128, 20);
    setColour(cr, 0x7fb3e0);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 92, 128, 36);
    setColour(cr, 0x5d8f3a);
    cairo_fill(cr);

    // The wall with its battlements: from (22, 96) up to 46, then merlons
    // 10 wide and 8 high every 20 units, down the right side at x = 106.
    cairo_move_to(cr, 22, 96);
    cairo_line_to(cr, 22, 46);
    double x = 22;
    for (int i = 0; i < 4; ++i) {
        cairo_line_to(cr, x + 10, 46);
        cairo_line_to(cr, x + 10, 38);
        cairo_line_to(cr, x + 20, 38);
        cairo_line_to(cr, x + 20, 46);
        x += 20;
    }
    cairo_line_to(cr, x + 4, 46);
    cairo_line_to(cr, x + 4, 96);
    cairo_close_path(cr);
    setColour(cr, 0xb9ad98);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, 0x6e6456);
    cairo_stroke(cr);

    // The gate.
    roundedRect(cr, 54, 70, 20, 26, 10);
    setColour(cr, 0x5a3d22);
    cairo_fill(cr);

    // The crosshair.
    setColour(cr, 0xb3140e);
    cairo_set_line_width(cr, 5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 64, 58, 26, 0, 6.28319);
    cairo_stroke(cr);
    const double ticks[4][4] = {
        {64, 24, 64, 44}, {64, 72, 64, 92}, {30, 58, 50, 58}, {78, 58, 98, 58}};
    for (const auto& t : ticks) {
        cairo_move_to(cr, t[0], t[1]);
        cairo_line_to(cr, t[2], t[3]);
    }
    cairo_stroke(cr);
}

} // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: kastellon-icon SIZE OUT.png\n";
    if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
        std::fputs(usage, stdout);
        return 0;
    }
    char* end = nullptr;
    const long size = argc == 3 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc != 3 || !end || *end != '\0' || size < 16 || size > 4096) {
        std::fputs(usage, stderr);
        return 2;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(size), int(size));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / 128.0, size / 128.0);
    drawIcon(cr);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[2]);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "kastellon-icon: cannot write %s: %s\n", argv[2],
                     cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
