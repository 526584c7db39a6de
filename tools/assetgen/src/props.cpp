// Foreground objects and the head-up display: rifle, crosshair, bullet hole,
// rock, supply crate, parachute and the two sets of counter digits.
#include "noise.hpp"
#include "pictures.hpp"
#include "text.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A closed smooth curve through the points (Catmull-Rom turned into Bezier
// segments).
void smoothClosedPath(cairo_t* cr, const std::vector<Point>& p) {
    // The list must hold at least one point, since the first is read before the loop.
    const size_t n = p.size();
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero. With 13
        // points, i = 0 takes point 12 as its predecessor, and i = 12 takes point 0 as its
        // successor.
        const Point& p0 = p[(i + n - 1) % n];
        const Point& p1 = p[i];
        const Point& p2 = p[(i + 1) % n];
        const Point& p3 = p[(i + 2) % n];
        // Each control point lies a sixth of the way along the chord between a point's two
        // neighbours, so adjoining segments share a tangent and meet without a corner. For the
        // first segment of the big rock, from (4, 92) to (6, 66), the controls are about (-1.7,
        // 87.4) and (4, 75.3).
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                       p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

// ---------------------------------------------------------------- crosshair

// The aiming point is pixel (23, 23): lines one pixel wide through it, each
// with a dark border so it reads on sky and stone alike.
// The crosshair: a ring, four bars from the rim inwards and a centre dot,
// each drawn in `fill` over an outline of `edge` (`outline` pixels wide).
// The normal one is red edged in near black; the high-contrast one a player
// may choose is white with a wide black outline, readable on sky, stone and
// grass alike. Both have the same size, hot spot and key colour.
Image paintCrosshairIn(Rgb fill, Rgb edge, Rgb dot, double ringFill, double ringEdge, int outline) {
    Canvas c(51, 51);
    cairo_t* cr = c.cr();
    // The half places the ring's centre in the middle of pixel 23, in line with the one-pixel
    // bars.
    const double cx = 23.5, cy = 23.5;
    // Ring.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    // The wide edge ring goes down first and the narrower fill ring covers its middle. Widths of
    // 4.2 and 1.6 leave a border of 1.3 pixels on either side. Stroking consumes the path, so the
    // arc is laid again for the second ring.
    cairo_arc(cr, cx, cy, 16, 0, 2 * kPi);
    cairo_set_line_width(cr, ringEdge);
    setSource(cr, edge);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 16, 0, 2 * kPi);
    cairo_set_line_width(cr, ringFill);
    setSource(cr, fill);
    cairo_stroke(cr);
    // From here on the shapes lie on whole pixels and are meant to keep unblended colours.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Four bars from the rim inwards, leaving the centre clear.
    struct Bar {
        int x0, y0, x1, y1;
    };
    // The end coordinates are exclusive: the first bar fills column 23, rows 1 to 17. The inner
    // ends leave five pixels clear on each side of pixel 23, 18 to 22 and 24 to 28, before the
    // dot's outline is added.
    const Bar bars[] = {{23, 1, 24, 18}, {23, 29, 24, 47}, {1, 23, 18, 24}, {29, 23, 47, 24}};
    for (const Bar& b : bars) {
        // Growing the rectangle by the outline on each side turns the first bar, with an outline
        // of 1, into a box 3 wide and 19 high. It is painted over the finished ring, so the border
        // also separates bar and ring where they cross.
        cairo_rectangle(cr, b.x0 - outline, b.y0 - outline, b.x1 - b.x0 + 2 * outline,
                        b.y1 - b.y0 + 2 * outline);
        setSource(cr, edge);
        cairo_fill(cr);
    }
    for (const Bar& b : bars) {
        cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        setSource(cr, fill);
        cairo_fill(cr);
    }
    // The centre dot.
    cairo_rectangle(cr, 23 - outline, 23 - outline, 1 + 2 * outline, 1 + 2 * outline);
    setSource(cr, edge);
    cairo_fill(cr);
    cairo_rectangle(cr, 23, 23, 1, 1);
    setSource(cr, dot);
    cairo_fill(cr);
    return c.toKeyed();
}

Image paintCrosshair() {
    return paintCrosshairIn(rgb8(228, 34, 30), rgb8(20, 18, 18), rgb8(255, 80, 60), 1.6, 4.2, 1);
}

Image paintHighContrastCrosshair() {
    const Rgb white = rgb8(255, 255, 255);
    return paintCrosshairIn(white, rgb8(0, 0, 0), white, 2.0, 6.0, 2);
}

// ---------------------------------------------------------------- bullet hole

Image paintBulletHole() {
    Canvas c(7, 7);
    cairo_t* cr = c.cr();
    // The radius is just under half the canvas width, so the disc fits without being cut off at
    // the borders.
    cairo_arc(cr, 3.5, 3.5, 3.45, 0, 2 * kPi);
    setSource(cr, rgb8(66, 56, 46));
    cairo_fill(cr);
    cairo_arc(cr, 3.5, 3.5, 2.3, 0, 2 * kPi);
    setSource(cr, rgb8(16, 12, 10));
    cairo_fill(cr);
    // One lighter pixel, a step right and down from the middle pixel (3, 3), breaks up the dark
    // centre.
    cairo_rectangle(cr, 4, 4, 1, 1);
    setSource(cr, rgb8(36, 28, 22));
    cairo_fill(cr);
    return c.toKeyed();
}

// ---------------------------------------------------------------- rock

Image paintRock() {
    const int W = 135, H = 93;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // The 93.5 values put the base below the 93-pixel canvas, so most of the outline along the
    // ground is cut off.
    const std::vector<Point> big = {{4, 92},   {6, 66},    {16, 36},  {30, 12},  {52, 2},
                                    {78, 1},   {100, 8},   {116, 26}, {126, 50}, {131, 74},
                                    {130, 92}, {96, 93.5}, {40, 93.5}};
    const std::vector<Point> small = {{96, 93.5}, {98, 76},  {108, 64},
                                      {122, 62},  {133, 72}, {134, 93.5}};
    // The returned shader copies its captures, because these parameters are gone by the time it
    // runs. It uses the given seed and the next two, so the seeds passed for the two rocks must
    // stay further apart than that.
    auto rockShader = [](double cx, double cy, double rx, double ry, uint32_t seed, double tone) {
        return [=](double x, double y) {
            // A rounded mass lit from the upper left, broken into facets.
            const double nx = (x - cx) / rx, ny = (y - cy) / ry;
            const double facet = fractalNoise(x, y, 18, 14, 3, seed);
            const double fine = fractalNoise(x, y, 3, 3, 2, seed + 1);
            // At the centre, with a facet value of 0.5, the light is 1.05. Halfway to the upper
            // left it would be 1.45 and is clamped to 1.35; halfway to the lower right it falls to
            // 0.65.
            double light = 1.05 - 0.35 * nx - 0.45 * ny + 0.5 * (facet - 0.5);
            light = std::clamp(light, 0.35, 1.35) * (0.9 + 0.2 * fine);
            Rgb col = scale(rgb8(136, 128, 116), light * tone);
            // Lichen and moss on the upper surfaces.
            const double moss = fractalNoise(x, y, 14, 10, 3, seed + 2);
            // The blend grows from zero at the threshold, so patches fade in: a noise value of
            // 0.70 gives a weight of 0.48, and about 0.79 gives full moss colour. The second test
            // keeps moss off the lower part, for the big rock below about y = 50.
            if (moss > 0.62 && ny < 0.1) {
                col = mix(col, rgb8(108, 122, 64), std::min(1.0, (moss - 0.62) * 6));
            }
            return col;
        };
    };
    c.paintShaded(
        [&](cairo_t* m) {
            smoothClosedPath(m, big);
            cairo_fill(m);
        },
        rockShader(60, 45, 70, 48, 81, 1.0));
    // The fill used up the path laid in the callback, so the outline needs it again.
    smoothClosedPath(cr, big);
    cairo_set_line_width(cr, 1.6);
    setSource(cr, rgb8(58, 54, 48));
    cairo_stroke(cr);
    // Cracks.
    cairo_set_line_width(cr, 1.2);
    setSource(cr, rgb8(62, 58, 52));
    cairo_move_to(cr, 54, 3);
    cairo_curve_to(cr, 50, 18, 60, 28, 56, 44);
    cairo_move_to(cr, 100, 10);
    cairo_curve_to(cr, 92, 26, 96, 36, 86, 50);
    cairo_move_to(cr, 22, 40);
    cairo_curve_to(cr, 30, 52, 26, 66, 34, 80);
    cairo_stroke(cr);
    // The small rock comes after the big one's outline and cracks so that it covers them where the
    // two overlap.
    c.paintShaded(
        [&](cairo_t* m) {
            smoothClosedPath(m, small);
            cairo_fill(m);
        },
        rockShader(116, 78, 20, 16, 91, 0.92));
    smoothClosedPath(cr, small);
    cairo_set_line_width(cr, 1.4);
    setSource(cr, rgb8(58, 54, 48));
    cairo_stroke(cr);
    // Grass tufts at the foot of the rock.
    Rng rng(77);
    // The seed is fixed and each tuft takes four values in a set order: position, length, lean and
    // shade. An added or reordered draw would change the tufts that follow.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 70; ++i) {
        const double x = rng.range(2, W - 2);
        const double len = rng.range(4, 11);
        const double lean = rng.range(-0.5, 0.5);
        cairo_move_to(cr, x, H);
        // A tuft at x = 50 with length 10 and lean -0.5 ends at (45, 83). The lean is a share of
        // the length, so tall tufts bend further sideways.
        cairo_line_to(cr, x + lean * len, H - len);
        cairo_set_line_width(cr, 1.3);
        setSource(cr, scale(rgb8(70, 124, 46), rng.range(0.8, 1.2)));
        cairo_stroke(cr);
    }
    return c.toKeyed();
}

// ---------------------------------------------------------------- crate

Image paintCrate() {
    const int W = 100, H = 78;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // The top and side faces recede 8 pixels right and 12 up, which leaves the front face x 0 to
    // 92 and y 12 to 78.
    const double depthX = 8, depthY = 12;
    const double fx0 = 0, fy0 = depthY, fx1 = W - depthX, fy1 = H;
    auto wood = [](double tone, uint32_t seed, bool vertical) {
        return [=](double x, double y) {
            const double along = vertical ? y : x, across = vertical ? x : y;
            // The coordinates are scaled beforehand, hence the cells of 1 x 1. A first-octave cell
            // is about 6.7 pixels long along the grain and 0.8 across it, which gives streaks
            // instead of blotches.
            const double grain = fractalNoise(along * 0.15, across * 1.2, 1, 1, 3, seed);
            Rgb col = scale(rgb8(176, 126, 72), tone * (0.82 + 0.3 * grain));
            return col;
        };
    };
    // Front face: horizontal planks.
    c.paintShaded(
        [&](cairo_t* m) {
            cairo_rectangle(m, fx0, fy0, fx1 - fx0, fy1 - fy0);
            cairo_fill(m);
        },
        [&](double x, double y) {
            // The 66-pixel face divides into planks of 16.5 pixels. At y = 40 the index is 28 /
            // 16.5, cut to 1, and the distance from that plank's top is 11.5.
            const double plank = (fy1 - fy0) / 4;
            const int i = static_cast<int>((y - fy0) / plank);
            // The index picks both the tone, between 0.9 and 1.06, and the grain seed, so
            // neighbouring planks differ but each is uniform within itself.
            Rgb col = wood(0.9 + 0.16 * hash2(i, 0, 5), 200 + i, false)(x, y);
            const double fy = std::fmod(y - fy0, plank);
            // The first 1.2 pixels of a plank form the dark joint and the next 1.2 a lit edge.
            if (fy < 1.2) {
                col = scale(col, 0.5);
            } else if (fy < 2.4) {
                col = scale(col, 1.12);
            }
            return col;
        });
    // Top face and right side.
    c.paintShaded(
        [&](cairo_t* m) {
            polygon(m, {{fx0, fy0}, {fx0 + depthX, 0}, {W, 0}, {fx1, fy0}});
            cairo_fill(m);
        },
        wood(1.18, 300, false));
    c.paintShaded(
        [&](cairo_t* m) {
            polygon(m, {{fx1, fy0}, {W, 0}, {W, H - depthY}, {fx1, fy1}});
            cairo_fill(m);
        },
        wood(0.66, 301, true));
    // Frame boards around the front face.
    const Rgb frame = rgb8(128, 86, 46);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // The stroke is centred on its path, so a width of 8 set 4 pixels in covers exactly the outer
    // 8 pixels of the face. The thin line that follows, at 8.5, fills the next pixel inwards.
    cairo_rectangle(cr, fx0 + 4, fy0 + 4, fx1 - fx0 - 8, fy1 - fy0 - 8);
    cairo_set_line_width(cr, 8);
    setSource(cr, frame);
    cairo_stroke(cr);
    cairo_rectangle(cr, fx0 + 8.5, fy0 + 8.5, fx1 - fx0 - 17, fy1 - fy0 - 17);
    cairo_set_line_width(cr, 1);
    setSource(cr, rgb8(80, 52, 28));
    cairo_stroke(cr);
    // Metal corner plates with rivets.
    for (Point p :
         {Point{fx0, fy0}, Point{fx1 - 10, fy0}, Point{fx0, fy1 - 10}, Point{fx1 - 10, fy1 - 10}}) {
        // The point is the plate's upper left corner, which is why the right and lower plates
        // start 10 pixels before the edge. They come after the frame to cover its corners.
        cairo_rectangle(cr, p.x, p.y, 10, 10);
        setSource(cr, rgb8(116, 118, 124));
        cairo_fill(cr);
        cairo_arc(cr, p.x + 5, p.y + 5, 1.5, 0, 2 * kPi);
        setSource(cr, rgb8(200, 200, 206));
        cairo_fill(cr);
    }
    // Stencilled marking.
    selectFont(cr, Font::SansBold, 15);
    textPathCentered(cr, "AMMO", (fx0 + fx1) / 2, (fy0 + fy1) / 2 - 6);
    setSource(cr, rgb8(52, 34, 18), 0.85);
    cairo_fill(cr);
    selectFont(cr, Font::SansBold, 11);
    textPathCentered(cr, "+11", (fx0 + fx1) / 2, (fy0 + fy1) / 2 + 10);
    setSource(cr, rgb8(170, 30, 24), 0.9);
    cairo_fill(cr);
    // Outline of the whole box.
    polygon(cr, {{fx0 + 0.5, fy0},
                 {fx0 + depthX, 0.5},
                 {W - 0.5, 0.5},
                 {W - 0.5, H - depthY},
                 {fx1, fy1 - 0.5},
                 {fx0 + 0.5, fy1 - 0.5}});
    cairo_set_line_width(cr, 1.2);
    setSource(cr, rgb8(60, 38, 20));
    cairo_stroke(cr);
    // The inner edges are one stroke of two sub-paths: the upright between front and side, then
    // the front's top edge continued to the far corner.
    cairo_move_to(cr, fx1, fy0);
    cairo_line_to(cr, fx1, fy1);
    cairo_move_to(cr, fx0, fy0);
    cairo_line_to(cr, fx1, fy0);
    cairo_line_to(cr, W, 0);
    cairo_stroke(cr);
    return c.toKeyed();
}

// ---------------------------------------------------------------- parachute

Image paintParachute() {
    const int W = 100, H = 100;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    const double cx = 50, hemY = 46, rx = 47, ry = 44;
    const int gores = 7;
    std::vector<double> hemX;
    for (int i = 0; i <= gores; ++i) {
        // Seams are spaced evenly by angle around the dome and then projected flat. The eight
        // positions run from 3 to 97, with the middle gore about 21 pixels wide and the outermost
        // under 5, which makes the canopy look round.
        const double phi = -kPi / 2 + kPi * i / gores;
        hemX.push_back(cx + rx * std::sin(phi));
    }
    // Rigging lines from the hem to the crate's top corners.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    setSource(cr, rgb8(74, 68, 60));
    for (int i = 0; i <= gores; ++i) {
        // Seams left of the centre run to the left attachment point and those right of it to the
        // right one.
        const double tx = hemX[i] < cx ? 9.5 : (hemX[i] > cx ? 90.5 : 50.5);
        const double hy = hemY + (i == 0 || i == gores ? 0 : 4);
        // Rounding and adding a half puts the upper end in the middle of a pixel column: 39.54
        // becomes 40.5. The lines are drawn before the canopy, which covers any overlap.
        cairo_move_to(cr, std::round(hemX[i]) + 0.5, hy);
        cairo_line_to(cr, tx, H);
        cairo_stroke(cr);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    // Canopy: a dome whose lower hem scallops between the seams.
    auto canopy = [&](cairo_t* m) {
        // The scaling turns the unit arc into the dome's ellipse. Restoring the transform keeps
        // the path already laid, so the scallops below can be given in pixels.
        cairo_save(m);
        cairo_translate(m, cx, hemY);
        cairo_scale(m, rx, ry);
        cairo_arc(m, 0, 0, 1, kPi, 2 * kPi);
        cairo_restore(m);
        // The arc ends at the right hem, so the scallops must run from right to left to continue
        // the path. Control points 7 pixels below the hem make each one sag 5.25 pixels at its
        // middle.
        for (int i = gores; i > 0; --i) {
            const double x0 = hemX[i], x1 = hemX[i - 1];
            cairo_curve_to(m, x0 - (x0 - x1) * 0.25, hemY + 7, x1 + (x0 - x1) * 0.25, hemY + 7, x1,
                           hemY);
        }
        cairo_close_path(m);
        cairo_fill(m);
    };
    c.paintShaded(canopy, [&](double x, double y) {
        // Height above the hem, 0 to 1; the scallops hang below it and are held at 0. The small
        // floor in the next step keeps the half width above zero at the crown, where it is a
        // divisor.
        const double v = std::clamp((hemY - y) / ry, 0.0, 1.0);
        const double halfW = rx * std::sqrt(std::max(1e-4, 1 - v * v));
        const double u = std::clamp((x - cx) / halfW, -1.0, 1.0);
        // This reverses the seam projection to find the gore under a pixel. At (70, 24) the height
        // is 0.5, the half width about 40.7 and the angle about 29 degrees; counted from -90 in
        // steps of 25.7 that is gore 4, an orange one. The clamp keeps the right rim, where the
        // division gives 7, in gore 6.
        const double phi = std::asin(u);
        const int gore =
            std::clamp(static_cast<int>((phi + kPi / 2) / (kPi / gores)), 0, gores - 1);
        const Rgb cloth = gore % 2 == 0 ? rgb8(232, 88, 46) : rgb8(244, 240, 228);
        // The side light peaks at an angle of -0.6, left of the middle, and the second factor
        // brightens the cloth towards the crown.
        const double light = (0.62 + 0.45 * std::max(0.0, std::cos(phi + 0.6))) * (0.86 + 0.2 * v);
        return scale(cloth, light);
    });
    // Seams.
    cairo_set_line_width(cr, 0.9);
    setSource(cr, rgb8(150, 70, 50));
    for (int i = 1; i < gores; ++i) {
        const double phi = -kPi / 2 + kPi * i / gores;
        for (int s = 0; s <= 20; ++s) {
            const double v = s / 20.0;
            // Each seam keeps its angle while the dome narrows with height, so the seams meet at
            // the crown, (50, 2). The loop omits the first and last, which are the silhouette
            // itself.
            const double x = cx + rx * std::sqrt(1 - v * v) * std::sin(phi);
            const double y = hemY - ry * v;
            if (s == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
        cairo_stroke(cr);
    }
    return c.toKeyed();
}

// ---------------------------------------------------------------- rifle

Image paintRifle() {
    const int W = 400, H = 103;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // Drawn level, then turned so the muzzle points up into the scene.
    const double angle = -5.0 * kPi / 180;
    const double pivotX = 120, pivotY = 60;
    auto place = [&](cairo_t* m) {
        // The call made last applies first to a point: move the pivot to the origin, turn, move
        // back. The transform stays changed afterwards, so drawing on the main context needs a
        // save and restore around it.
        cairo_translate(m, pivotX, pivotY);
        cairo_rotate(m, angle);
        cairo_translate(m, -pivotX, -pivotY);
    };
    auto toLevel = [&](double x, double y) {
        // Shaders work from canvas positions, so this undoes the turn; grain and highlights then
        // follow the tilted rifle. It must use the same pivot and angle as place.
        const double dx = x - pivotX, dy = y - pivotY;
        const double ca = std::cos(-angle), sa = std::sin(-angle);
        return Point{pivotX + dx * ca - dy * sa, pivotY + dx * sa + dy * ca};
    };
    const Rgb walnut = rgb8(128, 76, 40);
    auto woodShader = [&](double x, double y) {
        const Point p = toLevel(x, y);
        const double grain = fractalNoise(p.x * 0.08, p.y * 0.9, 1, 1, 3, 401);
        double light = 0.78 + 0.34 * grain;
        // Rounded: lighter along the upper edge of each part.
        light *= 1.22 - 0.45 * std::clamp((p.y - 48) / 30, 0.0, 1.0);
        return scale(walnut, light);
    };
    auto stock = [&](cairo_t* m) {
        // Placed once for both outlines, since the transform outlasts the first fill.
        place(m);
        cairo_move_to(m, 8, 42);
        cairo_curve_to(m, 50, 44, 110, 48, 150, 52);
        cairo_curve_to(m, 158, 53, 162, 54, 168, 54);
        cairo_line_to(m, 168, 70);
        cairo_curve_to(m, 156, 70, 150, 72, 140, 76);
        cairo_curve_to(m, 100, 80, 50, 84, 6, 92);
        cairo_curve_to(m, 3, 76, 3, 58, 8, 42);
        cairo_close_path(m);
        cairo_fill(m);
        // Fore-end under the barrel.
        cairo_move_to(m, 166, 52);
        cairo_line_to(m, 336, 50);
        cairo_curve_to(m, 340, 52, 340, 58, 336, 60);
        cairo_line_to(m, 166, 68);
        cairo_close_path(m);
        cairo_fill(m);
    };
    // Barrel, in steel.
    auto steel = [&](double x, double y) {
        const Point p = toLevel(x, y);
        // The position across the barrel is 0 at level height 42 and 1 at 52. The brightest line
        // is at 0.3, height 45, with a factor of 1.4, dropping to about 1.11 at the lower edge.
        const double t = std::clamp((p.y - 42) / 10, 0.0, 1.0);
        const double band = 1.0 - 0.6 * std::fabs(t - 0.3);
        return scale(rgb8(84, 88, 98), 0.7 + 0.7 * band);
    };
    c.paintShaded(
        [&](cairo_t* m) {
            place(m);
            cairo_move_to(m, 230, 42);
            cairo_line_to(m, 398, 44);
            cairo_line_to(m, 398, 50);
            cairo_line_to(m, 230, 52);
            cairo_close_path(m);
            cairo_fill(m);
        },
        steel);
    // The wood goes over the barrel, so the fore-end covers the steel where they overlap.
    c.paintShaded(stock, woodShader);
    // Receiver, bolt, trigger guard, sights, bands and butt plate.
    cairo_save(cr);
    place(cr);
    // The receiver spans 160 to 240 and so hides the rear end of the barrel, which starts at 230.
    cairo_rectangle(cr, 160, 42, 80, 13);
    setSource(cr, rgb8(64, 66, 74));
    cairo_fill(cr);
    cairo_rectangle(cr, 160, 43, 80, 3);
    setSource(cr, rgb8(140, 144, 156));
    cairo_fill(cr);
    cairo_move_to(cr, 216, 50);
    cairo_line_to(cr, 224, 70);
    cairo_set_line_width(cr, 3);
    setSource(cr, rgb8(70, 72, 80));
    cairo_stroke(cr);
    cairo_arc(cr, 224.5, 71, 4, 0, 2 * kPi);
    setSource(cr, rgb8(96, 98, 108));
    cairo_fill(cr);
    cairo_move_to(cr, 178, 68);
    cairo_curve_to(cr, 180, 84, 204, 84, 206, 68);
    cairo_set_line_width(cr, 2.5);
    setSource(cr, rgb8(50, 52, 58));
    cairo_stroke(cr);
    cairo_move_to(cr, 192, 66);
    cairo_curve_to(cr, 190, 74, 194, 76, 196, 78);
    cairo_set_line_width(cr, 2);
    // The trigger keeps the guard's colour, as no new source is set; the rear sight likewise takes
    // over that of the front sight.
    cairo_stroke(cr);
    polygon(cr, {{388, 44}, {390, 36}, {394, 36}, {395, 44}});
    setSource(cr, rgb8(50, 52, 58));
    cairo_fill(cr);
    polygon(cr, {{244, 43}, {246, 36}, {256, 36}, {258, 43}});
    cairo_fill(cr);
    for (double bx : {296.0, 328.0}) {
        cairo_rectangle(cr, bx, 45, 5, 20);
        setSource(cr, rgb8(92, 94, 104));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 8, 42);
    // This is the stock's rear edge run in the opposite direction, with the same control points.
    // The two curves must change together or the plate leaves the wood.
    cairo_curve_to(cr, 3, 58, 3, 76, 6, 92);
    cairo_set_line_width(cr, 5);
    setSource(cr, rgb8(40, 30, 24));
    cairo_stroke(cr);
    cairo_restore(cr);
    return c.toKeyed();
}

// ---------------------------------------------------------------- digits

const char* const kDigitNames[10] = {"Null",  "Eins",  "Zwei",   "Drei", "Vier",
                                     "Fuenf", "Sechs", "Sieben", "Acht", "Neun"};

Image paintDigit(int digit, int width, int height, double size, const TextStyle& style) {
    Canvas c(width, height);
    cairo_t* cr = c.cr();
    selectFont(cr, Font::SansBold, size);
    // The digit must be 0 to 9, as it is added to the character '0'.
    const std::string text(1, static_cast<char>('0' + digit));
    // Centre on the ink box of "0" so all digits share one baseline.
    const TextBox zero = measure(cr, "0");
    const TextBox box = measure(cr, text);
    // Half the shadow offset is taken off here and in the horizontal position, so that digit and
    // shadow together are centred. If "0" were 60 high with its top at -59, a height of 75 and an
    // offset of 3 would give 37.5 - 30 + 59 - 1.5 = 65.
    const double baseline = height / 2.0 - zero.height / 2 - zero.y - style.shadowOffset / 2;
    // Horizontally each digit is centred by its own ink box, so a narrow "1" sits in the middle
    // too.
    textPathAt(cr, text, width / 2.0 - box.width / 2 - box.x - style.shadowOffset / 2, baseline);
    // The vertical span also comes from "0", so it is the same for each digit whatever its own
    // height.
    drawTextPath(cr, style, baseline + zero.y, baseline);
    return c.toKeyed();
}

} // namespace

void paintProps(PictureSet& set) {
    // Each path is both the key in the set and the name of the file written, so renaming one
    // changes the generator's output.
    set.add("Bilder/Hintergrund/Gewehr.bmp", paintRifle());
    set.add("Bilder/Objekte/Fadenkreuz.bmp", paintCrosshair());
    // Not one of the game's pictures: the one the player may choose instead.
    set.add("Bilder/Objekte/Fadenkreuz_Kontrast.bmp", paintHighContrastCrosshair());
    set.add("Bilder/Objekte/Schussloch.bmp", paintBulletHole());
    set.add("Bilder/Objekte/Felsen.bmp", paintRock());
    set.add("Bilder/Objekte/Kiste.bmp", paintCrate());
    set.add("Bilder/Objekte/Fallschirm.bmp", paintParachute());
}

void paintDigits(PictureSet& set) {
    TextStyle score;
    score.top = rgb8(255, 236, 120);
    score.bottom = rgb8(214, 128, 20);
    score.outline = rgb8(52, 28, 8);
    score.outlineWidth = 3;
    score.shadowOffset = 3;
    TextStyle ammo;
    ammo.top = rgb8(250, 250, 244);
    ammo.bottom = rgb8(178, 186, 200);
    ammo.outline = rgb8(28, 30, 40);
    ammo.outlineWidth = 2.5;
    ammo.shadowOffset = 2;
    // Each pass adds one digit in both styles on canvases of different size: 5 gives Fuenf.bmp at
    // 60 x 75 and FuenfS.bmp at 50 x 40.
    for (int d = 0; d < 10; ++d) {
        set.add(std::string("Bilder/Zahlen/") + kDigitNames[d] + ".bmp",
                paintDigit(d, 60, 75, 82, score));
        set.add(std::string("Bilder/Schusszahlen/") + kDigitNames[d] + "S.bmp",
                paintDigit(d, 50, 40, 47, ammo));
    }
}

} // namespace assetgen
