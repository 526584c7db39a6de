// The living targets: the blue soldier, drawn once on a 64 x 191 grid and
// scaled to the three rows (the farther the row, the paler and bluer), and
// the meerkat, alive and shot.
#include "noise.hpp"
#include "pictures.hpp"

#include <cmath>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// Fills the current path with a colour lit from the left (a horizontal
// gradient between x0 and x1) and outlines it.
struct Painter {
    cairo_t* cr;
    double hazeAmount;
    Rgb outline;
    double outlineWidth;

    void fill(const Rgb& c, double x0, double x1, bool stroke = true) {
        const Rgb lit = haze(scale(c, 1.18), hazeAmount);
        const Rgb dark = haze(scale(c, 0.72), hazeAmount);
        cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x1, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
        cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
        cairo_set_source(cr, g);
        if (stroke) {
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, outlineWidth);
            setSource(cr, haze(outline, hazeAmount));
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
        cairo_pattern_destroy(g);
    }
    void flat(const Rgb& c) {
        setSource(cr, haze(c, hazeAmount));
        cairo_fill(cr);
    }
    void line(const Rgb& c, double width) {
        setSource(cr, haze(c, hazeAmount));
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
};

// ---------------------------------------------------------------- soldier

Image paintSoldier(int width, int height, double hazeAmount) {
    Canvas c(width, height);
    cairo_t* cr = c.cr();
    cairo_scale(cr, width / 64.0, height / 191.0);
    // Thinner pictures get relatively bolder outlines so they still read.
    const double outline = 1.3 * 64.0 / width;
    Painter p{cr, hazeAmount, rgb8(22, 24, 40), outline};
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    const Rgb tunic = rgb8(44, 80, 176), trousers = rgb8(34, 42, 92), boots = rgb8(30, 26, 24);
    const Rgb skin = rgb8(232, 182, 146), white = rgb8(238, 236, 226), brass = rgb8(226, 184, 72);
    const Rgb red = rgb8(196, 38, 34), wood = rgb8(130, 80, 42), steel = rgb8(150, 156, 170);

    // Legs and boots.
    polygon(cr, {{20, 108}, {31.5, 108}, {31, 166}, {21, 166}});
    p.fill(trousers, 20, 32);
    polygon(cr, {{32.5, 108}, {44, 108}, {43, 166}, {33, 166}});
    p.fill(trousers, 32, 44);
    polygon(cr, {{20.5, 160}, {31.5, 160}, {32.5, 183}, {34, 189.5}, {16, 189.5}, {20, 182}});
    p.fill(boots, 16, 34);
    polygon(cr, {{33, 160}, {43.5, 160}, {44, 182}, {48, 189.5}, {31, 189.5}, {32.5, 183}});
    p.fill(boots, 31, 48);
    // Red trouser stripes.
    cairo_move_to(cr, 21.5, 110);
    cairo_line_to(cr, 21.8, 159);
    cairo_move_to(cr, 42.5, 110);
    cairo_line_to(cr, 42.2, 159);
    p.line(red, 1.6);

    // The rifle at the soldier's side: butt on the ground, bayonet fixed.
    polygon(cr, {{52, 134}, {57.5, 134}, {59, 176}, {51, 178}});
    p.fill(wood, 51, 59);
    polygon(cr, {{52.5, 60}, {57, 60}, {57.5, 136}, {52.5, 136}});
    p.fill(wood, 52, 58);
    cairo_rectangle(cr, 53.6, 24, 2.4, 38);
    p.fill(steel, 53.6, 56, false);
    polygon(cr, {{54, 6}, {55.6, 6}, {56, 25}, {53.6, 25}});
    p.fill(rgb8(214, 218, 228), 53, 56, false);
    cairo_rectangle(cr, 52.5, 88, 5, 3);
    cairo_rectangle(cr, 52.5, 110, 5, 3);
    p.flat(brass);

    // Arms behind the body outline: the left hangs, the right holds the rifle.
    polygon(cr, {{14, 50}, {21, 52}, {19, 96}, {11, 96}});
    p.fill(tunic, 10, 21);
    cairo_rectangle(cr, 10.5, 93, 9, 5);
    p.fill(red, 10, 20);
    ellipse(cr, 15, 102, 4.2, 4.6);
    p.fill(skin, 11, 19);
    polygon(cr, {{44, 52}, {51, 50}, {55, 74}, {54, 88}, {47, 88}, {48, 74}});
    p.fill(tunic, 44, 56);
    cairo_rectangle(cr, 46.5, 84, 8.5, 5);
    p.fill(red, 46, 55);
    ellipse(cr, 53.5, 92, 4.4, 4.2);
    p.fill(skin, 49, 58);

    // Tunic.
    cairo_move_to(cr, 15, 52);
    cairo_curve_to(cr, 15, 47, 20, 45, 26, 45);
    cairo_line_to(cr, 38, 45);
    cairo_curve_to(cr, 44, 45, 49, 47, 49, 52);
    cairo_line_to(cr, 46, 100);
    cairo_line_to(cr, 47, 114);
    cairo_line_to(cr, 17, 114);
    cairo_line_to(cr, 18, 100);
    cairo_close_path(cr);
    p.fill(tunic, 15, 49);
    // Cross belts, waist belt and buttons.
    cairo_move_to(cr, 19, 49);
    cairo_line_to(cr, 44, 99);
    cairo_move_to(cr, 45, 49);
    cairo_line_to(cr, 20, 99);
    p.line(white, 3.4);
    polygon(cr, {{18, 98}, {46, 98}, {46.4, 105}, {17.6, 105}});
    p.fill(white, 18, 46);
    cairo_rectangle(cr, 29, 97.5, 6, 8);
    p.fill(brass, 29, 35);
    for (double y : {58.0, 66.0, 83.0, 91.0}) {
        ellipse(cr, 32, y, 1.5, 1.5);
        p.flat(brass);
    }
    ellipse(cr, 32, 74.5, 3, 3);
    p.fill(brass, 29, 35);
    // Epaulettes.
    ellipse(cr, 17.5, 49.5, 5, 3);
    p.fill(red, 12, 23);
    ellipse(cr, 46.5, 49.5, 5, 3);
    p.fill(red, 41, 52);

    // Neck, collar and head.
    cairo_rectangle(cr, 28, 39, 8, 7);
    p.fill(skin, 28, 36, false);
    polygon(cr, {{25, 43}, {39, 43}, {40, 48}, {24, 48}});
    p.fill(red, 24, 40);
    ellipse(cr, 22.5, 32, 2.2, 3.2);
    p.fill(skin, 20, 25);
    ellipse(cr, 41.5, 32, 2.2, 3.2);
    p.fill(skin, 39, 44);
    ellipse(cr, 32, 32, 9.2, 10.4);
    p.fill(skin, 23, 41);
    // Face: eyes, brows, moustache, mouth.
    ellipse(cr, 28.5, 31, 1.3, 1.4);
    ellipse(cr, 35.5, 31, 1.3, 1.4);
    p.flat(rgb8(30, 24, 24));
    cairo_move_to(cr, 26.5, 27.8);
    cairo_line_to(cr, 30.5, 27.4);
    cairo_move_to(cr, 33.5, 27.4);
    cairo_line_to(cr, 37.5, 27.8);
    p.line(rgb8(80, 52, 32), 1.2);
    cairo_move_to(cr, 27, 38.2);
    cairo_curve_to(cr, 29, 35.6, 31, 36.2, 32, 37);
    cairo_curve_to(cr, 33, 36.2, 35, 35.6, 37, 38.2);
    p.line(rgb8(90, 56, 32), 1.8);
    cairo_move_to(cr, 32, 33);
    cairo_line_to(cr, 31, 35);
    p.line(rgb8(190, 130, 100), 1.0);
    // Shako with peak, badge and pompom.
    polygon(cr, {{21, 5}, {43, 5}, {45, 24}, {19, 24}});
    p.fill(rgb8(28, 34, 72), 19, 45);
    polygon(cr, {{21, 5}, {43, 5}, {43.3, 9}, {20.7, 9}});
    p.fill(rgb8(16, 16, 24), 20, 44, false);
    ellipse(cr, 32, 24.5, 14, 2.6);
    p.fill(rgb8(18, 18, 24), 18, 46);
    ellipse(cr, 32, 15, 3.6, 4);
    p.fill(brass, 28, 36);
    ellipse(cr, 32, 3.4, 3.2, 3.2);
    p.fill(red, 28, 36);

    return c.toKeyed();
}

// ---------------------------------------------------------------- meerkat

// A meerkat standing up on its hind legs, looking out. When dead it is
// tilted over, with crossed-out eyes, its tongue out and a wound.
Image paintMeerkat(bool dead) {
    const int W = 50, H = 86;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    Painter p{cr, 0.0, rgb8(64, 44, 28), 1.2};
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const Rgb fur = rgb8(196, 150, 96), belly = rgb8(232, 204, 156), dark = rgb8(58, 40, 28);

    if (dead) {
        cairo_translate(cr, 23, 56);
        cairo_rotate(cr, 17 * kPi / 180);
        cairo_translate(cr, -20, -56);
    }

    // Tail curling out to the right, behind the body, with a dark tip.
    auto tail = [&] {
        cairo_move_to(cr, 27, 82);
        cairo_curve_to(cr, 40, 82, 46, 72, 44, 56);
    };
    tail();
    p.line(p.outline, 6.4);
    tail();
    p.line(scale(fur, 0.9), 4.4);
    cairo_move_to(cr, 44.6, 62);
    cairo_line_to(cr, 44, 56);
    p.line(dark, 4.0);

    // Body: narrow shoulders, a full belly, sitting on its haunches.
    cairo_move_to(cr, 12, 25);
    cairo_curve_to(cr, 7, 32, 4, 46, 4, 62);
    cairo_curve_to(cr, 4, 74, 5, 82, 6, 88);
    cairo_line_to(cr, 30, 88);
    cairo_curve_to(cr, 31, 82, 32, 74, 32, 62);
    cairo_curve_to(cr, 32, 46, 29, 32, 24, 25);
    cairo_close_path(cr);
    p.fill(fur, 4, 32);
    // Dark bands across the back, showing at the flanks.
    for (double y : {44.0, 52.0, 60.0, 68.0}) {
        cairo_move_to(cr, 5.2, y);
        cairo_line_to(cr, 8.0, y + 1.6);
        cairo_move_to(cr, 30.8, y);
        cairo_line_to(cr, 28.0, y + 1.6);
    }
    p.line(scale(fur, 0.62), 1.3);
    // The pale chest and belly, blending into the fur.
    {
        cairo_save(cr);
        cairo_translate(cr, 18, 60);
        cairo_scale(cr, 1.0, 2.6);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 2, 0, 0, 8);
        cairo_pattern_add_color_stop_rgba(g, 0, belly.r, belly.g, belly.b, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, belly.r, belly.g, belly.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, 8, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }

    // Front paws: held up at the chest, or hanging limp.
    for (double sx : {-1.0, 1.0}) {
        auto arm = [&] {
            if (dead) {
                cairo_move_to(cr, 18 + sx * 6.5, 38);
                cairo_curve_to(cr, 18 + sx * 8, 46, 18 + sx * 8.5, 52, 18 + sx * 8, 58);
            } else {
                cairo_move_to(cr, 18 + sx * 6.5, 37);
                cairo_curve_to(cr, 18 + sx * 7, 43, 18 + sx * 3.5, 45, 18 + sx * 3.4, 49);
            }
        };
        arm();
        p.line(p.outline, 4.8);
        arm();
        p.line(fur, 3.0);
        if (dead) {
            ellipse(cr, 18 + sx * 8, 59, 1.8, 1.4);
        } else {
            ellipse(cr, 18 + sx * 3.4, 50, 2.0, 1.5);
        }
        p.flat(dark);
    }

    // Head: round crown, pointed muzzle, small dark ears, dark eye patches.
    ellipse(cr, 7.6, 11.5, 2.9, 2.7);
    ellipse(cr, 28.4, 11.5, 2.9, 2.7);
    p.fill(dark, 5, 31);
    cairo_move_to(cr, 8, 13);
    cairo_curve_to(cr, 8, 2.5, 28, 2.5, 28, 13);
    cairo_curve_to(cr, 28, 18.5, 22, 22, 19.6, 27);
    cairo_curve_to(cr, 18.8, 28.4, 17.2, 28.4, 16.4, 27);
    cairo_curve_to(cr, 14, 22, 8, 18.5, 8, 13);
    cairo_close_path(cr);
    p.fill(fur, 8, 28);
    ellipse(cr, 18, 20.5, 4.2, 4.6);
    p.flat(scale(belly, 0.96));
    cairo_move_to(cr, 18, 4.5);
    cairo_line_to(cr, 18, 10);
    p.line(scale(fur, 0.8), 1.6);
    for (double sx : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, 18 + sx * 4.8, 13.8);
        cairo_rotate(cr, sx * 0.55);
        ellipse(cr, 0, 0, 3.8, 2.8);
        cairo_restore(cr);
        p.flat(dark);
    }
    ellipse(cr, 18, 26.2, 2.1, 1.5);
    p.flat(rgb8(22, 16, 14));
    if (dead) {
        // Crossed-out eyes.
        for (double sx : {-1.0, 1.0}) {
            const double ex = 18 + sx * 4.8, ey = 13.8;
            cairo_move_to(cr, ex - 2.4, ey - 2.4);
            cairo_line_to(cr, ex + 2.4, ey + 2.4);
            cairo_move_to(cr, ex + 2.4, ey - 2.4);
            cairo_line_to(cr, ex - 2.4, ey + 2.4);
        }
        p.line(rgb8(250, 236, 214), 1.3);
        // Tongue hanging out of the side of the mouth.
        ellipse(cr, 20.4, 29.8, 2.0, 2.9);
        p.fill(rgb8(226, 102, 116), 18, 23);
        // The wound with a splash.
        cairo_move_to(cr, 24, 44);
        for (int i = 0; i <= 14; ++i) {
            const double a = 2 * kPi * i / 14;
            const double r = (i % 2 == 0) ? 5.6 : 3.0;
            cairo_line_to(cr, 19 + r * std::cos(a), 44 + r * std::sin(a));
        }
        cairo_close_path(cr);
        p.flat(rgb8(176, 16, 20));
        ellipse(cr, 19, 44, 1.7, 1.7);
        p.flat(rgb8(86, 6, 8));
        ellipse(cr, 13.5, 52, 1.1, 1.7);
        ellipse(cr, 25, 50, 1.0, 1.3);
        ellipse(cr, 21, 54, 0.9, 1.2);
        p.flat(rgb8(176, 16, 20));
    } else {
        for (double sx : {-1.0, 1.0}) {
            ellipse(cr, 18 + sx * 4.8, 13.6, 1.8, 1.8);
            p.flat(rgb8(10, 8, 8));
            ellipse(cr, 18 + sx * 4.8 - 0.6, 12.9, 0.75, 0.75);
            p.flat(rgb8(250, 250, 250));
        }
    }
    return c.toKeyed();
}

} // namespace

void paintFigures(PictureSet& set) {
    set.add("Bilder/Soldaten/SoldatBlauVorne.bmp", paintSoldier(64, 191, 0.0));
    set.add("Bilder/Soldaten/SoldatBlauMitte.bmp", paintSoldier(51, 153, 0.12));
    set.add("Bilder/Soldaten/SoldatBlauHinten.bmp", paintSoldier(38, 115, 0.36));
    set.add("Bilder/Figuren/Erdmaennchen.bmp", paintMeerkat(false));
    set.add("Bilder/Figuren/ErdmaennchenTod.bmp", paintMeerkat(true));
}

} // namespace assetgen
