// The castle panorama: sky, grass, the main and distant walls with their
// battlements, towers, tower tops, wall ends and the gate.
//
// Distant pieces (the small wall and everything on it) are drawn with the
// same stone, but paler and bluer, so the two walls read as near and far.
#include "noise.hpp"
#include "pictures.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDistantHaze = 0.38;

double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Sandstone of the castle.
const Rgb kStone = rgb8(178, 164, 138);
const Rgb kMortar = rgb8(104, 97, 86);

Masonry mainMasonry(int periodBlocks) {
    return {kStone, kMortar, 24, 50, 10, periodBlocks, 2.0, 11, 0.0};
}

Masonry distantMasonry(int periodBlocks) {
    return {kStone, kMortar, 11, 16, 6, periodBlocks * 2, 1.3, 23, kDistantHaze};
}

double wrapCoord(double x, double period) {
    if (period <= 0) {
        return x;
    }
    double m = std::fmod(x, period);
    return m < 0 ? m + period : m;
}

Rgb masonrySample(const Masonry& m, double x, double y) {
    const double cy = (y - m.originY) / m.courseHeight;
    const auto course = static_cast<int64_t>(std::floor(cy));
    const double yy = (cy - static_cast<double>(course)) * m.courseHeight;
    const double offset = ((course & 1) ? 0.5 : 0.0) * m.blockWidth +
                          (hash2(course, 7, m.seed) - 0.5) * 0.4 * m.blockWidth;
    const double bx = x - offset;
    const auto block = static_cast<int64_t>(std::floor(bx / m.blockWidth));
    const double xx = bx - static_cast<double>(block) * m.blockWidth;
    const int64_t id = wrapIndex(block, m.periodBlocks);
    const double h1 = hash2(id, course, m.seed + 1), h2 = hash2(id, course, m.seed + 2);
    const double half = m.mortarWidth / 2;
    const double dl = xx, dr = m.blockWidth - xx, dt = yy, db = m.courseHeight - yy;
    bool mortar = std::min(dl, dr) < half || std::min(dt, db) < half;
    if (!mortar) {
        // Chipped, rounded block corners.
        const double r = half + 2.2;
        const double ex = r - std::min(dl, dr), ey = r - std::min(dt, db);
        if (ex > 0 && ey > 0 && ex * ex + ey * ey > (r - half) * (r - half)) {
            mortar = true;
        }
    }
    const double period = m.periodBlocks > 0 ? m.periodBlocks * m.blockWidth : 0;
    const int cells = m.periodBlocks > 0 ? m.periodBlocks * 4 : 0;
    const double grain =
        fractalNoise(x, y, m.blockWidth / 4, m.courseHeight / 3, 3, m.seed + 3, cells);
    Rgb c;
    if (mortar) {
        c = scale(m.mortar, 0.82 + 0.3 * grain);
    } else {
        c = scale(m.stone, 0.84 + 0.24 * h1);
        c.r = std::clamp(c.r * (1 + 0.07 * (h2 - 0.5)), 0.0, 1.0);
        c.b = std::clamp(c.b * (1 - 0.08 * (h2 - 0.5)), 0.0, 1.0);
        double light = 1.0;
        if (dt < half + 1.6) {
            light *= 1.16;
        } else if (db < half + 2.0) {
            light *= 0.8;
        }
        if (dl < half + 1.2) {
            light *= 1.07;
        } else if (dr < half + 1.6) {
            light *= 0.86;
        }
        light *= 0.8 + 0.4 * grain;
        const double wx = wrapCoord(std::floor(x), period);
        if (hash2(static_cast<int64_t>(wx), static_cast<int64_t>(std::floor(y)), m.seed + 5) >
            0.975) {
            light *= 0.78; // small pits in the stone
        }
        c = scale(c, light);
    }
    // Broad weathering stains.
    const double stain = fractalNoise(x, y, m.blockWidth * 1.5, m.courseHeight * 2.5, 2, m.seed + 9,
                                      m.periodBlocks > 0 ? 1 : 0);
    c = scale(c, 0.9 + 0.16 * stain);
    return haze(c, m.hazeAmount);
}

} // namespace

Rgb masonryAt(const Masonry& m, double x, double y) {
    // 2 x 2 samples smooth the joints.
    Rgb sum;
    for (double dy : {-0.25, 0.25}) {
        for (double dx : {-0.25, 0.25}) {
            const Rgb s = masonrySample(m, x + dx, y + dy);
            sum.r += s.r;
            sum.g += s.g;
            sum.b += s.b;
        }
    }
    return {sum.r / 4, sum.g / 4, sum.b / 4};
}

namespace {

// A flat wall face: a projecting ledge along the top with its shadow, the
// coursed masonry and a heavier plinth meeting the ground at the bottom.
struct WallFace {
    Masonry masonry;
    double ledgeHeight; // ledge rows at the top
    double plinthTop;   // first row of the plinth
    double height;      // the ground line
    double ledgeJoint;  // x of the ledge's joints
    double ledgeJointStep;
};

Rgb wallFaceAt(const WallFace& w, double x, double y) {
    const Masonry& m = w.masonry;
    const double period = m.periodBlocks > 0 ? m.periodBlocks * m.blockWidth : 0;
    Rgb c;
    if (y < w.ledgeHeight) {
        // The ledge: long slabs, lit on top, shaded below.
        const double t = y / w.ledgeHeight;
        double light = t < 0.3 ? 1.2 : (t > 0.75 ? 0.82 : 1.06);
        const double jx = wrapCoord(x - w.ledgeJoint, w.ledgeJointStep);
        if (jx < m.mortarWidth) {
            light *= 0.7;
        }
        const double grain = fractalNoise(x, y, m.blockWidth / 4, 3, 2, m.seed + 31,
                                          m.periodBlocks > 0 ? m.periodBlocks * 4 : 0);
        c = haze(scale(m.stone, light * (0.9 + 0.2 * grain)), m.hazeAmount);
        (void)period;
        return c;
    }
    c = masonryAt(m, x, y);
    // Shadow cast by the ledge.
    const double shadowLen = w.ledgeHeight * 0.8;
    if (y < w.ledgeHeight + shadowLen) {
        c = scale(c, 0.62 + 0.38 * smoothstep(w.ledgeHeight, w.ledgeHeight + shadowLen, y));
    }
    if (y >= w.plinthTop) {
        // The plinth projects a little: a lit top edge, then darker stone.
        if (y < w.plinthTop + 2) {
            c = scale(c, 1.2);
        } else {
            c = scale(c, 0.86);
        }
        // Earth and grass stains near the ground.
        const double g = smoothstep(w.height - 12, w.height, y);
        c = mix(c, haze(rgb8(92, 98, 58), m.hazeAmount), 0.55 * g);
    }
    return c;
}

WallFace mainWallFace(int periodBlocks) {
    return {mainMasonry(periodBlocks), 9, 226, 250, 30, 50};
}

WallFace distantWallFace(int periodBlocks) {
    return {distantMasonry(periodBlocks), 6, 1000, 1000, 20, 32};
}

// Adds copies of a drawing at x - period and x + period, so shapes that
// cross a tile's edge come back in at the other side.
void wrapped(cairo_t* cr, double period, const std::function<void()>& draw) {
    for (double dx : {-period, 0.0, period}) {
        cairo_save(cr);
        cairo_translate(cr, dx, 0);
        draw();
        cairo_restore(cr);
    }
}

// ---------------------------------------------------------------- sky

Image paintSky() {
    const int W = 600, H = 468;
    Canvas c(W, H);
    c.paintShaded([](double, double y) {
        const Rgb top = rgb8(58, 110, 196), mid = rgb8(120, 168, 226), low = rgb8(196, 216, 236);
        if (y < 170) {
            return mix(top, mid, smoothstep(0, 170, y) * 0.9 + (y / 170) * 0.1);
        }
        return mix(mid, low, smoothstep(170, 300, y));
    });

    // Far hills, heavily hazed, then nearer wooded hills.
    auto hills = [&](double base, const double* amps, const int* freqs, const double* phases, int n,
                     double treeAmp, uint32_t seed, Rgb topC, Rgb botC) {
        auto edge = [=](double x) {
            double h = base;
            for (int i = 0; i < n; ++i) {
                h += amps[i] * std::sin(2 * kPi * freqs[i] * x / W + phases[i]);
            }
            h -= treeAmp * fractalNoise(x, 0, 12, 1, 3, seed, W / 12);
            return h;
        };
        c.paintShaded(
            [&](cairo_t* m) {
                cairo_move_to(m, 0, H);
                for (int x = 0; x <= W; ++x) {
                    cairo_line_to(m, x, edge(x));
                }
                cairo_line_to(m, W, H);
                cairo_close_path(m);
                cairo_fill(m);
            },
            [&](double x, double y) {
                const double t = smoothstep(edge(x), edge(x) + 40, y);
                const double n = fractalNoise(x, y, 30, 12, 3, seed + 7, W / 30);
                return scale(mix(topC, botC, t), 0.94 + 0.1 * n);
            });
    };
    {
        const double amps[] = {10, 6, 3};
        const int freqs[] = {2, 5, 9};
        const double phases[] = {1.0, 2.2, 0.3};
        hills(250, amps, freqs, phases, 3, 4, 301, rgb8(150, 176, 210), rgb8(140, 166, 196));
    }
    {
        const double amps[] = {9, 5, 3};
        const int freqs[] = {3, 7, 11};
        const double phases[] = {0.4, 1.7, 2.9};
        hills(276, amps, freqs, phases, 3, 7, 302, rgb8(118, 148, 160), rgb8(104, 136, 128));
    }

    // Fair-weather clouds, flat-bottomed and shaded below.
    Rng rng(4242);
    for (int i = 0; i < 7; ++i) {
        const double cx = rng.range(0, W);
        const double cy = i < 4 ? rng.range(40, 110) : rng.range(120, 175);
        const double size = (i < 4 ? rng.range(0.9, 1.4) : rng.range(0.5, 0.8));
        const int puffs = 6 + rng.below(5);
        struct Puff {
            double x, y, r;
        };
        std::vector<Puff> list;
        for (int p = 0; p < puffs; ++p) {
            const double t = (p + 0.5) / puffs - 0.5;
            const double r = size * rng.range(12, 22) * (1.0 - 0.9 * t * t);
            list.push_back({t * 110 * size + rng.range(-6, 6), -r * rng.range(0.25, 0.6), r});
        }
        const double bottom = cy + 4 * size, top = cy - 34 * size;
        auto shape = [&](cairo_t* m) {
            wrapped(m, W, [&] {
                cairo_save(m);
                cairo_rectangle(m, cx - 200, top - 60, 400, bottom - top + 60);
                cairo_clip(m);
                for (const Puff& p : list) {
                    cairo_new_sub_path(m);
                    cairo_arc(m, cx + p.x, cy + p.y, p.r, 0, 2 * kPi);
                }
                cairo_fill(m);
                cairo_restore(m);
            });
        };
        const uint32_t seed = 500 + i;
        c.paintShaded(shape, [&](double x, double y) {
            const double t = smoothstep(top - 10, bottom, y);
            const double n = fractalNoise(x, y, 20, 10, 3, seed, W / 20);
            const Rgb lit = rgb8(252, 252, 250), shade = rgb8(190, 202, 224);
            return mix(lit, shade, std::clamp(t * 0.9 + (n - 0.5) * 0.35, 0.0, 1.0));
        });
    }
    return c.toOpaque();
}

// ---------------------------------------------------------------- grass

Image paintGrass() {
    const int W = 600, H = 300;
    Canvas c(W, H);
    const double groundLine = 82; // where the main wall meets the grass
    c.paintShaded([&](double x, double y) {
        const double t = smoothstep(groundLine, H, y);
        const Rgb far = rgb8(138, 162, 88), near = rgb8(66, 122, 44);
        Rgb g = mix(far, near, t);
        const double patches = fractalNoise(x, y, 75, 18 + 30 * t, 3, 71, W / 75);
        const double fine = fractalNoise(x, y, 6, 3, 2, 72, W / 6);
        g = scale(g, 0.84 + 0.28 * patches + 0.1 * (fine - 0.5));
        // Trodden earth and shade where the wall stands on the ground.
        const double shade = 1.0 - smoothstep(groundLine, groundLine + 22, y);
        g = mix(g, rgb8(88, 84, 56), 0.5 * shade);
        return scale(g, 1.0 - 0.25 * shade);
    });

    cairo_t* cr = c.cr();
    Rng rng(9090);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Blades of grass, longer towards the viewer.
    for (int i = 0; i < 4200; ++i) {
        const double x = rng.range(0, W);
        const double t = std::pow(rng.uniform(), 0.8);
        const double y = groundLine + 6 + t * (H - groundLine - 4);
        const double len = 2 + 11 * t * rng.range(0.6, 1.2);
        const double lean = rng.range(-0.5, 0.5);
        const double tone = rng.range(0.7, 1.3);
        const bool dry = rng.uniform() < 0.15;
        Rgb col = dry ? rgb8(150, 150, 80) : mix(rgb8(124, 156, 76), rgb8(52, 104, 36), t);
        col = scale(col, tone);
        wrapped(cr, W, [&] {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + lean * len * 0.3, y - len * 0.5, x + lean * len * 0.8,
                           y - len * 0.8, x + lean * len, y - len);
            setSource(cr, col, 0.85);
            cairo_set_line_width(cr, 0.6 + 0.8 * t);
            cairo_stroke(cr);
        });
    }
    // A scatter of meadow flowers and pebbles.
    for (int i = 0; i < 90; ++i) {
        const double x = rng.range(0, W);
        const double t = rng.range(0.15, 1.0);
        const double y = groundLine + 10 + t * (H - groundLine - 14);
        const int kind = rng.below(4);
        const double r = 0.8 + 1.6 * t;
        Rgb col = kind == 0   ? rgb8(248, 246, 236)
                  : kind == 1 ? rgb8(246, 214, 70)
                  : kind == 2 ? rgb8(188, 160, 222)
                              : rgb8(150, 142, 130);
        wrapped(cr, W, [&] {
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            setSource(cr, col);
            cairo_fill(cr);
            if (kind < 3) {
                cairo_arc(cr, x, y, r * 0.4, 0, 2 * kPi);
                setSource(cr, kind == 1 ? rgb8(200, 120, 30) : rgb8(240, 200, 60));
                cairo_fill(cr);
            }
        });
    }
    return c.toOpaque();
}

// ---------------------------------------------------------------- walls

Image paintMainWall() {
    Canvas c(50, 250);
    const WallFace face = mainWallFace(1);
    c.paintShaded([&](double x, double y) { return wallFaceAt(face, x, y); });
    return c.toOpaque();
}

// The distant wall seen from the ground in front: its wall walk runs along
// the top behind the merlons, whose feet the tile's first rows cover. The
// back row's soldiers are placed with their soles on tile row 21 (screen y
// 221), so the walk's floor reaches to row 24, where its front edge (the
// face's ledge) begins.
constexpr double kWalkTop = 4;    // first row of the walk's floor below the merlons
constexpr double kWalkFront = 24; // the front edge: the face starts here

Rgb distantWalkAt(const Masonry& m, double x, double y) {
    // Flagstones seen at a low angle: long slabs, lit from above, darker
    // towards the back where the parapet shades them, a joint every 16 pixels.
    const double depth = (y - kWalkTop) / (kWalkFront - kWalkTop); // 0 back, 1 front
    double light = 0.78 + 0.36 * smoothstep(0.0, 0.7, depth);
    if (wrapCoord(x - 5, 16) < m.mortarWidth || std::fabs(y - 14) < 0.6) {
        light *= 0.72;
    }
    const double grain = fractalNoise(x, y, 4, 3, 2, m.seed + 57, 8);
    return haze(scale(m.stone, light * (0.92 + 0.16 * grain)), m.hazeAmount);
}

Image paintDistantWall() {
    Canvas c(32, 160);
    const WallFace face = distantWallFace(1);
    c.paintShaded([&](double x, double y) {
        if (y < kWalkTop) {
            return scale(distantWalkAt(face.masonry, x, kWalkTop), 0.7);
        }
        if (y < kWalkFront) {
            return distantWalkAt(face.masonry, x, y);
        }
        return wallFaceAt(face, x, y - kWalkFront);
    });
    return c.toOpaque();
}

// A merlon: a coping slab on top, coursed stone, a lit left and a shaded
// right edge for depth, and a narrow loophole.
Image paintMerlon(int size, const Masonry& base) {
    Canvas c(size, size);
    const double k = size / 50.0;
    Masonry m = base;
    m.originY = 7 * k;
    m.courseHeight = 21.5 * k;
    m.periodBlocks = 0;
    m.blockWidth = 34 * k;
    c.paintShaded([&](double x, double y) {
        Rgb col;
        if (y < 7 * k) {
            const double t = y / (7 * k);
            col = scale(m.stone, t < 0.35 ? 1.25 : (t > 0.8 ? 0.8 : 1.08));
            col = haze(col, m.hazeAmount);
        } else {
            col = masonryAt(m, x + 9 * k, y);
            if (y < 10 * k) {
                col = scale(col, 0.75);
            }
        }
        if (x < 3 * k) {
            col = scale(col, 1.1);
        } else if (x > size - 4 * k) {
            col = scale(col, 0.72);
        }
        return col;
    });
    cairo_t* cr = c.cr();
    const double sx = size / 2.0 - 2 * k, top = 18 * k, h = 20 * k, w = 4 * k;
    cairo_rectangle(cr, sx - 1.2 * k, top - 1.2 * k, w + 2.4 * k, h + 2.4 * k);
    setSource(cr, haze(scale(m.stone, 1.12), m.hazeAmount));
    cairo_fill(cr);
    cairo_rectangle(cr, sx, top, w, h);
    setSource(cr, haze(rgb8(38, 34, 32), m.hazeAmount * 0.8));
    cairo_fill(cr);
    return c.toOpaque();
}

// ---------------------------------------------------------------- towers

struct Cylinder {
    double width;
    double radius() const { return width / 2; }
    // Angle around the axis for a column; 0 faces the viewer.
    double angle(double x) const {
        return std::asin(std::clamp((x - width / 2) / (width / 2), -1.0, 1.0));
    }
    // Light from the front left.
    double light(double x) const {
        const double a = angle(x);
        const double u = std::clamp((x - width / 2) / (width / 2), -1.0, 1.0);
        const double diffuse = std::max(0.0, std::cos(a + 0.62));
        return (0.5 + 0.62 * diffuse) * (0.78 + 0.22 * std::sqrt(1 - u * u));
    }
};

Rgb cylinderStone(const Cylinder& cyl, const Masonry& m, double x, double y) {
    const double arc = cyl.angle(x) * cyl.radius() * 1.15;
    Rgb c = masonryAt(m, arc + 200, y);
    return haze(scale(c, cyl.light(x)), 0.0);
}

// The round tower body: coursed stone wrapped around a cylinder, a ledge at
// the top and two arrow slits.
Image paintTowerBody(int width, int height, const Masonry& base, double ledge, double plinthTop) {
    Canvas c(width, height);
    const Cylinder cyl{static_cast<double>(width)};
    Masonry m = base;
    m.periodBlocks = 0;
    m.hazeAmount = 0;
    const double k = width / 140.0, ky = height / 250.0;
    c.paintShaded([&](double x, double y) {
        Rgb col;
        if (y < ledge) {
            const double t = y / ledge;
            col = scale(m.stone, (t < 0.3 ? 1.2 : (t > 0.75 ? 0.82 : 1.05)) * cyl.light(x));
        } else {
            col = cylinderStone(cyl, m, x, y);
            if (y < ledge * 1.8) {
                col = scale(col, 0.65 + 0.35 * smoothstep(ledge, ledge * 1.8, y));
            }
            if (y >= plinthTop) {
                col = scale(col, y < plinthTop + 2 ? 1.15 : 0.86);
                col = mix(col, rgb8(92, 98, 58), 0.55 * smoothstep(height - 12, height, y));
            }
        }
        return haze(col, base.hazeAmount);
    });
    cairo_t* cr = c.cr();
    for (double top : {62.0 * ky, 150.0 * ky}) {
        const double cx = width / 2.0 - 6 * k, w = 7 * k, h = 36 * ky;
        cairo_rectangle(cr, cx - 2 * k, top - 2 * k, w + 4 * k, h + 4 * k);
        setSource(cr, haze(scale(m.stone, 1.15), base.hazeAmount));
        cairo_fill(cr);
        cairo_rectangle(cr, cx, top, w, h);
        setSource(cr, haze(rgb8(34, 30, 30), base.hazeAmount * 0.8));
        cairo_fill(cr);
        cairo_rectangle(cr, cx, top, 2 * k, h);
        setSource(cr, haze(rgb8(70, 62, 56), base.hazeAmount * 0.8));
        cairo_fill(cr);
    }
    return c.toOpaque();
}

// The top of a round tower, designed on a 140 x 100 grid and scaled to the
// picture: a crenellated, corbelled parapet with a conical tiled roof behind
// it and a pennant on the roof's pole.
Image paintTowerTop(int width, int height, double hazeAmount) {
    Canvas c(width, height);
    const double sx = width / 140.0, sy = height / 100.0;
    cairo_t* cr = c.cr();
    cairo_scale(cr, sx, sy);
    const Cylinder cyl{140};
    Masonry m = mainMasonry(0);
    m.originY = 38;

    // Pole and pennant.
    cairo_rectangle(cr, 68.8, 0, 2.4, 16);
    setSource(cr, haze(rgb8(60, 58, 62), hazeAmount));
    cairo_fill(cr);
    cairo_move_to(cr, 71, 0.5);
    cairo_curve_to(cr, 78, -0.5, 86, 4.5, 97, 4.0);
    cairo_curve_to(cr, 88, 6.0, 80, 9.5, 71, 10.5);
    cairo_close_path(cr);
    setSource(cr, haze(rgb8(206, 40, 36), hazeAmount));
    cairo_fill(cr);
    cairo_move_to(cr, 71, 5.2);
    cairo_curve_to(cr, 78, 4.5, 86, 5.0, 97, 4.0);
    cairo_set_line_width(cr, 1.6);
    setSource(cr, haze(rgb8(250, 214, 80), hazeAmount));
    cairo_stroke(cr);

    // The roof: a cone of red tiles, lit from the left.
    const double apexY = 12, baseY = 58, baseHalf = 60;
    auto roofShape = [&](cairo_t* m2) {
        cairo_scale(m2, sx, sy);
        cairo_move_to(m2, 70, apexY);
        cairo_line_to(m2, 70 + baseHalf, baseY);
        cairo_line_to(m2, 70 - baseHalf, baseY);
        cairo_close_path(m2);
        cairo_fill(m2);
    };
    c.paintShaded(roofShape, [&](double px, double py) {
        const double x = px / sx, y = py / sy;
        const double t = std::clamp((y - apexY) / (baseY - apexY), 0.01, 1.0);
        const double half = baseHalf * t;
        const double u = std::clamp((x - 70) / half, -1.0, 1.0);
        const double a = std::asin(u);
        const double light = (0.5 + 0.6 * std::max(0.0, std::cos(a + 0.62))) * (0.85 + 0.15 * t);
        // Rows of tiles with staggered joints.
        const double row = (y - apexY) / 5.0;
        const int ri = static_cast<int>(std::floor(row));
        const double fy = row - ri;
        const double tiles = 6 + ri * 2;
        const double fa = (a / kPi + 0.5) * tiles + (ri & 1 ? 0.5 : 0);
        const double fx = fa - std::floor(fa);
        double tone = 1.0 - 0.35 * fy * fy;
        if (fx < 0.08) {
            tone *= 0.7;
        }
        tone *= 0.9 + 0.2 * hash2(static_cast<int64_t>(std::floor(fa)), ri, 77);
        return haze(scale(rgb8(176, 78, 52), light * tone), hazeAmount);
    });

    // The parapet: battlements above a corbelled band.
    auto merlonAt = [](double a) {
        const double f = a / (kPi / 6.5) + 0.25;
        return f - std::floor(f) < 0.56;
    };
    auto parapetShape = [&](cairo_t* m2) {
        cairo_scale(m2, sx, sy);
        cairo_rectangle(m2, 0, 56, 140, 44);
        cairo_fill(m2);
        for (int x = 0; x < 140; ++x) {
            if (merlonAt(cyl.angle(x + 0.5))) {
                cairo_rectangle(m2, x, 38, 1, 18.5);
            }
        }
        cairo_fill(m2);
    };
    c.paintShaded(parapetShape, [&](double px, double py) {
        const double x = px / sx, y = py / sy;
        const double light = cyl.light(x);
        Rgb col;
        if (y < 42) {
            col = scale(m.stone, 1.22 * light); // merlon caps
        } else if (y >= 74 && y < 80) {
            col = scale(m.stone, (y < 76 ? 1.2 : 1.0) * light); // corbel band
        } else if (y >= 80 && y < 90) {
            // Corbels with dark gaps between them.
            const double f = cyl.angle(x) / (kPi / 11) + 0.5;
            const bool gap = f - std::floor(f) > 0.55;
            col = gap ? rgb8(42, 36, 34) : scale(m.stone, 0.9 * light);
            if (!gap && y > 86) {
                col = scale(col, 0.8);
            }
        } else {
            col = cylinderStone(cyl, m, x, y);
            if (y >= 90) {
                col = scale(col, 0.7 + 0.3 * smoothstep(90, 98, y));
            }
            if (y >= 42 && y < 60) {
                // Inner shade at the edges of each merlon.
                const double a = cyl.angle(x);
                const double f = a / (kPi / 6.5) + 0.25;
                const double fx = f - std::floor(f);
                if (fx > 0.5) {
                    col = scale(col, 0.8);
                }
            }
        }
        return haze(col, hazeAmount);
    });
    return c.toKeyed();
}

// ---------------------------------------------------------------- wall ends

// One end of the distant wall: a curtain that steps down from its tower to
// the ground, drawn on the side away from the tower. towerSide is the column
// where the wall meets the tower; columns beyond it stay transparent so the
// tower shows.
Image paintWallEnd(bool towerOnRight) {
    const int W = 202, H = 348;
    Canvas c(W, H);
    const double join = towerOnRight ? 170 : 30;
    const double stepW = 22, stepH = 20, firstTop = 6;
    // Top edge of the wall at distance d from the tower.
    auto topAt = [&](double d) { return firstTop + std::floor(d / stepW) * stepH; };
    auto dist = [&](double x) { return towerOnRight ? join - x : x - join; };
    Masonry m = distantMasonry(0);
    m.originY = -2; // courses in line with the small wall, which starts two rows higher
    auto shape = [&](cairo_t* m2) {
        for (int x = 0; x < W; ++x) {
            const double d = dist(x + 0.5);
            if (d < 0) {
                continue;
            }
            double top = topAt(d);
            // A merlon on the outer half of each step.
            const double f = std::fmod(d, stepW) / stepW;
            if (f > 0.5 && f < 0.92) {
                top -= 10;
            }
            cairo_rectangle(m2, x, top, 1, H - top);
        }
        cairo_fill(m2);
    };
    c.paintShaded(shape, [&](double x, double y) {
        const double d = dist(x);
        const double stepTop = topAt(d);
        const double f = std::fmod(d, stepW) / stepW;
        const bool merlon = f > 0.5 && f < 0.92;
        const double top = merlon ? stepTop - 10 : stepTop;
        Rgb col = masonryAt(m, x, y);
        if (y < top + 3) {
            col = haze(scale(m.stone, 1.2), m.hazeAmount); // coping
        } else if (y < top + 5) {
            col = scale(col, 0.78);
        }
        // The outer face of each merlon is in shade.
        if (merlon && f > 0.84 && y < stepTop) {
            col = scale(col, 0.8);
        }
        // The lower end of the wall fades into the haze near the ground.
        col = mix(col, haze(col, 0.3), smoothstep(120, 300, y));
        return col;
    });
    return c.toKeyed();
}

// ---------------------------------------------------------------- gate

Image paintGate() {
    const int W = 350, H = 250;
    Canvas c(W, H);
    const WallFace face = mainWallFace(0);
    const double cx = W / 2.0, spring = 132, radius = 72, ring = 22;
    c.paintShaded([&](double x, double y) {
        Rgb col = wallFaceAt(face, x + 17, y);
        // Flanking buttresses: slightly brighter fronts with shaded sides.
        if (x < 34 || x > W - 34) {
            col = scale(col, 1.06);
            if ((x > 28 && x < 34) || (x > W - 34 && x < W - 28)) {
                col = scale(col, 0.7);
            }
        }
        return col;
    });
    cairo_t* cr = c.cr();

    // Voussoirs around the arch.
    auto archPath = [&](cairo_t* m2, double r) {
        cairo_move_to(m2, cx - r, H);
        cairo_line_to(m2, cx - r, spring);
        cairo_arc(m2, cx, spring, r, kPi, 2 * kPi);
        cairo_line_to(m2, cx + r, H);
        cairo_close_path(m2);
    };
    const Rgb voussoir = scale(kStone, 1.12);
    c.paintShaded(
        [&](cairo_t* m2) {
            archPath(m2, radius + ring);
            cairo_fill(m2);
        },
        [&](double x, double y) {
            const double dx = x - cx, dy = y - spring;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (y > spring) {
                // The jambs: tall blocks in courses.
                const double yy = std::fmod(y - 10, 24);
                Rgb col = scale(voussoir, 0.95 + 0.1 * hash2(static_cast<int>((y - 10) / 24),
                                                             x < cx ? 1 : 2, 5));
                if (yy < 1.5) {
                    col = kMortar;
                }
                return col;
            }
            const double a = std::atan2(-dy, dx); // 0 right, pi left
            const double stones = 13;
            const double f = a / kPi * stones;
            const double fx = f - std::floor(f);
            Rgb col = scale(voussoir, 0.92 + 0.14 * hash2(static_cast<int>(f), 3, 9));
            if (fx < 0.07 || r > radius + ring - 1.5) {
                col = kMortar;
            } else if (r < radius + 3) {
                col = scale(col, 1.1);
            }
            const double grain = fractalNoise(x, y, 9, 9, 3, 44);
            return scale(col, 0.88 + 0.24 * grain);
        });

    // The doors, recessed in the opening.
    c.paintShaded(
        [&](cairo_t* m2) {
            archPath(m2, radius);
            cairo_fill(m2);
        },
        [&](double x, double y) {
            const double plank = 12;
            const double px = x - (cx - radius);
            const int pi = static_cast<int>(std::floor(px / plank));
            const double fx = px / plank - pi;
            Rgb wood = scale(rgb8(120, 78, 44), 0.85 + 0.3 * hash2(pi, 1, 61));
            const double grainN = fractalNoise(x * 3, y * 0.25, 4, 8, 3, 62);
            wood = scale(wood, 0.82 + 0.3 * grainN);
            if (fx < 0.1) {
                wood = scale(wood, 0.55);
            }
            // Iron straps.
            for (double band : {spring + 4, spring + 78}) {
                if (y > band && y < band + 8) {
                    wood = y < band + 2 ? rgb8(96, 96, 100) : rgb8(56, 56, 62);
                }
            }
            // The gap between the two leaves.
            if (std::fabs(x - cx) < 1.2) {
                wood = rgb8(30, 22, 16);
            }
            // Shade inside the arch.
            const double dx = x - cx, dy = y - spring;
            const double r = std::sqrt(dx * dx + std::min(dy, 0.0) * std::min(dy, 0.0));
            const double edge =
                y < spring ? radius - r : std::min(x - (cx - radius), cx + radius - x);
            return scale(wood, 0.55 + 0.45 * smoothstep(0, 12, edge));
        });
    // Rivets on the straps and a ring handle on each leaf.
    for (double band : {spring + 8, spring + 82}) {
        for (double x = cx - radius + 8; x < cx + radius - 4; x += 14) {
            cairo_arc(cr, x, band, 1.6, 0, 2 * kPi);
            setSource(cr, rgb8(150, 150, 156));
            cairo_fill(cr);
        }
    }
    for (double hx : {cx - 14, cx + 14}) {
        cairo_arc(cr, hx, spring + 50, 6, 0, 2 * kPi);
        cairo_set_line_width(cr, 2.2);
        setSource(cr, rgb8(40, 40, 44));
        cairo_stroke(cr);
    }

    // A coat of arms above the arch: a blue shield with a golden tower.
    cairo_save(cr);
    cairo_translate(cr, cx, 18);
    cairo_move_to(cr, -17, 0);
    cairo_line_to(cr, 17, 0);
    cairo_line_to(cr, 17, 16);
    cairo_curve_to(cr, 17, 28, 6, 34, 0, 38);
    cairo_curve_to(cr, -6, 34, -17, 28, -17, 16);
    cairo_close_path(cr);
    setSource(cr, rgb8(40, 62, 150));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setSource(cr, rgb8(226, 190, 76));
    cairo_stroke(cr);
    setSource(cr, rgb8(236, 200, 84));
    cairo_rectangle(cr, -6, 12, 12, 16);
    cairo_rectangle(cr, -8, 7, 4, 6);
    cairo_rectangle(cr, -2, 7, 4, 6);
    cairo_rectangle(cr, 4, 7, 4, 6);
    cairo_fill(cr);
    cairo_rectangle(cr, -2, 20, 4, 8);
    setSource(cr, rgb8(40, 62, 150));
    cairo_fill(cr);
    cairo_restore(cr);

    // Arrow slits in the buttresses.
    for (double sx : {12.0, W - 20.0}) {
        cairo_rectangle(cr, sx - 2, 88, 10, 42);
        setSource(cr, scale(kStone, 1.12));
        cairo_fill(cr);
        cairo_rectangle(cr, sx, 90, 6, 38);
        setSource(cr, rgb8(34, 30, 30));
        cairo_fill(cr);
    }
    return c.toOpaque();
}

} // namespace

void paintBackdrop(PictureSet& set) {
    set.add("Bilder/Hintergrund/Himmel.bmp", paintSky());
    set.add("Bilder/Hintergrund/Gras.bmp", paintGrass());
    set.add("Bilder/Hintergrund/Mauer.bmp", paintMainWall());
    set.add("Bilder/Hintergrund/MauerKlein.bmp", paintDistantWall());
    set.add("Bilder/Hintergrund/Tor.bmp", paintGate());
    set.add("Bilder/Hintergrund/MauerLinks.bmp", paintWallEnd(true));
    set.add("Bilder/Hintergrund/MauerRechts.bmp", paintWallEnd(false));
    set.add("Bilder/Hintergrund/Turmmauer.bmp", paintTowerBody(140, 250, mainMasonry(0), 9, 226));
    Masonry far = distantMasonry(0);
    set.add("Bilder/Hintergrund/TurmmauerKlein.bmp", paintTowerBody(89, 160, far, 6, 1000));
    set.add("Bilder/Hintergrund/Zinne.bmp", paintMerlon(50, mainMasonry(0)));
    set.add("Bilder/Hintergrund/ZinneKlein.bmp", paintMerlon(32, distantMasonry(0)));
    set.add("Bilder/Hintergrund/Turmspitze.bmp", paintTowerTop(140, 100, 0.0));
    set.add("Bilder/Hintergrund/TurmspitzeKlein.bmp", paintTowerTop(90, 64, kDistantHaze));
}

} // namespace assetgen
