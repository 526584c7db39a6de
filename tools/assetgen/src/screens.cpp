// The full-screen pictures: title menu with its buttons, the instructions
// with the Back button, the credits, and the lit buttons. Their backgrounds
// are composed from the game's own castle pictures.
#include "noise.hpp"
#include "pictures.hpp"
#include "scene.hpp"
#include "text.hpp"
#include "words.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {

namespace {

// The pause panel's size (the SDL device centres it on the frame).
constexpr int kPausePanelWidth = 360, kPausePanelHeight = 128;

constexpr double kPi = 3.14159265358979323846;
constexpr int kScreenW = 1024, kScreenH = 768;

struct ButtonRect {
    int x, y, w, h;
};

// Where the buttons are: exactly the highlight rectangles the game draws
// the lit pictures into.
constexpr ButtonRect kStart{361, 193, 295, 79};
constexpr ButtonRect kInstructions{361, 297, 295, 79};
constexpr ButtonRect kQuit{361, 397, 295, 79};
constexpr ButtonRect kBack{29, 676, 171, 56};

// The words that name the player's controls, with the defaults' text (mouse
// and keys): each screen's band holds them and a little room around.
WordBand titleWords() {
    return {"Hauptbild",
            0,
            720,
            kScreenW,
            36,
            {{"hint", Font::Sans, 17, true, 512, 742, 1000, rgb8(236, 232, 220), 2,
              "Point at a button and click the left mouse button"}}};
}

WordBand instructionsWords() {
    const Rgb ink = rgb8(58, 36, 18), accent = rgb8(138, 34, 20);
    const int keyCol = 116, textCol = 372, right = 944, gap = 12;
    const char* const controls[][2] = {
        {"Arrow keys", "pan the view left and right"},
        {"Mouse", "aims the crosshair"},
        {"Left button", "fires a shot"},
        {"Escape", "returns to the menu"},
    };
    // The row baselines are 156, 191, 226 and 261, inside the band's height from 126 to 274.
    // Moving a row or adding one means resizing the band, and also changing the matching start
    // value in paintInstructionsBackground.
    WordBand band{"Anleitung", 96, 126, right - 96, 148, {}};
    int y = 156;
    for (int i = 0; i < 4; ++i) {
        const std::string row = std::to_string(i + 1);
        // The key text may be 372 - 12 - 116 = 244 pixels wide before it would touch the gap to
        // the second column; the description has 944 - 372 = 572.
        band.lines.push_back({"key" + row, Font::SerifBold, 25, false, keyCol, y,
                              textCol - gap - keyCol, accent, 0, controls[i][0]});
        band.lines.push_back({"does" + row, Font::Serif, 25, false, textCol, y, right - textCol,
                              ink, 0, controls[i][1]});
        y += 35;
    }
    return band;
}

WordBand creditsWords() {
    return {"Credits",
            0,
            696,
            kScreenW,
            34,
            {{"end", Font::Sans, 20, true, 512, 716, 1000, rgb8(246, 236, 210), 2,
              "Click to end the game."}}};
}

// Null means that the band stays empty. The painters rely on this to produce the same screen with
// and without its words.
void drawWords(cairo_t* cr, const WordBand* words) {
    if (words)
        for (const WordLine& line : words->lines)
            drawWordLine(cr, line);
}

// A button plaque filling its rectangle (rounded corners aside): dark blue
// with a brass rim, or, when lit, glowing gold.
void drawButton(cairo_t* cr, const ButtonRect& b, const std::string& label, bool lit,
                double fontSize) {
    const double x = b.x, y = b.y, w = b.w, h = b.h, r = 14;
    // Drop shadow inside the rectangle's lower edge.
    roundedRect(cr, x + 1, y + 2, w - 2, h - 2, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    // The face ends two pixels above the shadow's lower edge, which leaves the shadow to show
    // below it.
    roundedRect(cr, x + 1, y + 1, w - 2, h - 3, r);
    // The gradient is laid out in canvas coordinates, so it has to start at this button's own y;
    // otherwise buttons further down would get different shading.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    if (lit) {
        cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.86, 0.44);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.93, 0.62, 0.16);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.66, 0.34, 0.06);
    } else {
        cairo_pattern_add_color_stop_rgb(g, 0, 0.26, 0.32, 0.50);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.15, 0.19, 0.33);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.09, 0.11, 0.20);
    }
    cairo_set_source(cr, g);
    // Keeps the path, because the rim is stroked along the same outline a few lines below.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so releasing ours here is fine.
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 3);
    setSource(cr, lit ? rgb8(255, 246, 196) : rgb8(190, 150, 72));
    cairo_stroke(cr);
    // The thin inner line sits six pixels in, with a smaller corner radius so that its curve runs
    // roughly parallel to the rim.
    roundedRect(cr, x + 6, y + 6, w - 12, h - 13, r - 5);
    cairo_set_line_width(cr, 1);
    setSource(cr, lit ? rgb8(150, 76, 10) : rgb8(120, 96, 52));
    cairo_stroke(cr);
    // A sheen across the upper half.
    roundedRect(cr, x + 8, y + 8, w - 16, (h - 16) / 2.2, r - 7);
    cairo_set_source_rgba(cr, 1, 1, 1, lit ? 0.22 : 0.08);
    cairo_fill(cr);

    selectFont(cr, Font::SerifBold, fontSize);
    // Leaves the lettering as the current path, which drawTextPath then paints. Nothing that
    // clears or extends the path may come between the two calls. The -1 lifts the label one pixel
    // above the middle.
    textPathCentered(cr, label, x + w / 2, y + h / 2 - 1);
    TextStyle style;
    if (lit) {
        style.top = rgb8(255, 255, 250);
        style.bottom = rgb8(255, 240, 200);
        style.outline = rgb8(92, 42, 4);
    } else {
        style.top = rgb8(246, 234, 200);
        style.bottom = rgb8(214, 190, 130);
        style.outline = rgb8(14, 16, 30);
    }
    style.outlineWidth = 1.6;
    style.shadowOffset = 2;
    drawTextPath(cr, style, y + 10, y + h - 10);
}

TextStyle titleStyle() {
    TextStyle s;
    s.top = rgb8(255, 238, 150);
    s.bottom = rgb8(206, 120, 24);
    s.outline = rgb8(48, 24, 6);
    s.outlineWidth = 4;
    s.shadowOffset = 6;
    s.shadowAlpha = 0.55;
    return s;
}

void drawTitle(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    // The font must be selected before measure and the path call, since both work with the font
    // set on the context.
    selectFont(cr, Font::SerifBold, size);
    const TextBox box = measure(cr, text);
    textPathCentered(cr, text, cx, cy);
    // The colour run from top to bottom spans the measured text height around cy, so the gold
    // shading fits the letters at either title size.
    drawTextPath(cr, titleStyle(), cy - box.height / 2, cy + box.height / 2);
}

// Here x is the left end of the text and baseline the line the letters stand on, not the top of
// the text. The chosen font stays selected on the context afterwards.
void drawLine(cairo_t* cr, const std::string& text, double x, double baseline, Font font,
              double size, const Rgb& colour) {
    selectFont(cr, font, size);
    textPathAt(cr, text, x, baseline);
    setSource(cr, colour);
    cairo_fill(cr);
}

// Centres by the advance width: a text 200 wide at cx = 512 starts at 412. With a shadow of 2 a
// dark copy goes first at 414, two pixels lower, so the coloured text lands on top of it. The
// default of 0 draws no copy.
void drawCentredLine(cairo_t* cr, const std::string& text, double cx, double baseline, Font font,
                     double size, const Rgb& colour, double shadow = 0) {
    selectFont(cr, font, size);
    const TextBox box = measure(cr, text);
    if (shadow > 0) {
        textPathAt(cr, text, cx - box.advance / 2 + shadow, baseline + shadow);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_fill(cr);
    }
    textPathAt(cr, text, cx - box.advance / 2, baseline);
    setSource(cr, colour);
    cairo_fill(cr);
}

// The castle seen around its gate, without the head-up display.
void castleBackground(Canvas& c, const PictureSet& set, double scrollX, bool withFigures) {
    // Fields not set here keep their defaults, so the crate hangs at y = 300 and no meerkat shows
    // the shot picture.
    SceneOptions options;
    options.soldiers = withFigures;
    options.foreground = withFigures;
    options.hud = false;
    composeScene(c, set, scrollX, options);
}

// Paints the menu without its buttons, which withButtons adds to a copy. That way one background
// serves the plain menu and each lit variant.
Image paintTitleBackground(const PictureSet& set, const WordBand* words) {
    Canvas c(kScreenW, kScreenH);
    // Close to the middle of the pan range from -1970 to 0.
    castleBackground(c, set, -980, true);
    cairo_t* cr = c.cr();
    // Darken towards the edges and behind the menu so the lettering stands out.
    cairo_pattern_t* v = cairo_pattern_create_radial(512, 330, 120, 512, 380, 700);
    // The black grows from a quarter opaque around the menu to 0.6 at radius 700. The farthest
    // corner is about 642 pixels from the outer centre, so the darkening is still increasing at
    // the screen's corners.
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0.25);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.6);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    // The panel frames the button column, which spans 361 to 656 across and 193 to 476 down. This
    // leaves 30 pixels at the sides, 23 above and 24 below; moving the buttons means moving these
    // numbers too.
    roundedRect(cr, 331, 170, 355, 330, 24);
    cairo_set_source_rgba(cr, 0.02, 0.03, 0.08, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.9, 0.75, 0.4, 0.6);
    cairo_stroke(cr);

    // The lettering follows the darkening layers, so they don't dim it.
    drawTitle(cr, "Kastellon", 512, 84, 124);
    drawCentredLine(cr, "A shooting gallery at the castle walls", 512, 156, Font::SerifBold, 22,
                    rgb8(246, 236, 206), 2);
    drawWords(cr, words);
    return c.toOpaque();
}

// Works on a fresh canvas and leaves the given background untouched, so it can be reused for the
// next variant. Both arrays need at least count entries. A litIndex of -1 matches no button and
// lights none.
Image withButtons(const Image& background, const ButtonRect* rects, const char* const* labels,
                  int count, int litIndex, double fontSize) {
    Canvas c(background.width, background.height);
    c.blit(background, 0, 0);
    for (int i = 0; i < count; ++i) {
        drawButton(c.cr(), rects[i], labels[i], i == litIndex, fontSize);
    }
    return c.toOpaque();
}

Image paintInstructionsBackground(const PictureSet& set, const WordBand* words) {
    Canvas c(kScreenW, kScreenH);
    castleBackground(c, set, -300, false);
    cairo_t* cr = c.cr();
    // Dims the whole castle in one go, before the sheet is drawn, so that the parchment keeps its
    // full brightness.
    cairo_set_source_rgba(cr, 0.02, 0.03, 0.08, 0.45);
    cairo_paint(cr);

    // A parchment sheet.
    const double px = 64, py = 34, pw = 896, ph = 626;
    // The shadow is the sheet's shape moved 6 right and 8 down. It ends at y = 668, which keeps it
    // clear of the Back button at 676.
    roundedRect(cr, px + 6, py + 8, pw, ph, 18);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    // The first callback draws the shape to fill and the second gives the colour at each point,
    // which a plain cairo gradient couldn't do for this noise pattern.
    c.paintShaded(
        [&](cairo_t* m) {
            roundedRect(m, px, py, pw, ph, 18);
            cairo_fill(m);
        },
        [&](double x, double y) {
            const double n = fractalNoise(x, y, 60, 40, 4, 808);
            // Both run from -1 to 1 across the sheet, with 0 at its centre.
            const double dx = (x - (px + pw / 2)) / (pw / 2), dy = (y - (py + ph / 2)) / (ph / 2);
            // The fourth powers keep the middle flat and darken only near the border: halfway out
            // along one axis gives 0.0625, the edge gives 1. In a corner the sum would be 2, hence
            // the clamp.
            const double edge = std::clamp(dx * dx * dx * dx + dy * dy * dy * dy, 0.0, 1.0);
            // Noise and edge each supply half of the mixing weight, so the border still shows some
            // grain.
            Rgb col = mix(rgb8(244, 230, 196), rgb8(214, 188, 140), 0.5 * n + 0.5 * edge);
            return col;
        });
    roundedRect(cr, px + 10, py + 10, pw - 20, ph - 20, 12);
    cairo_set_line_width(cr, 2);
    setSource(cr, rgb8(150, 106, 52));
    cairo_stroke(cr);

    const Rgb ink = rgb8(58, 36, 18), accent = rgb8(138, 34, 20);
    drawCentredLine(cr, "How to Play", 512, 94, Font::SerifBold, 44, accent);
    // The rule under the heading is centred on x = 512, like the heading itself.
    cairo_move_to(cr, 300, 110);
    cairo_line_to(cr, 724, 110);
    cairo_set_line_width(cr, 1.5);
    setSource(cr, rgb8(150, 106, 52));
    cairo_stroke(cr);

    const double left = 116;
    drawWords(cr, words);
    // Skips the four rows that instructionsWords places, even when no words are drawn, so the text
    // below sits at the same height in both versions. The 156, the 4 and the 35 must match the
    // values used there.
    double y = 156 + 4 * 35;
    y += 8;
    drawLine(cr, "You begin with 35 shots.", left, y, Font::Serif, 25, ink);
    y += 46;

    // Points, each with a small picture of the target.
    struct Target {
        // The w and h below are the size in pixels on the page, not the picture's own size.
        const char* picture;
        double w, h;
        const char* name;
        const char* points;
    };
    const Target targets[] = {
        {"Bilder/Soldaten/SoldatBlauHinten.bmp", 14, 42, "Soldier on the far wall", "20 points"},
        {"Bilder/Soldaten/SoldatBlauMitte.bmp", 14, 42, "Soldier on the battlements", "10 points"},
        {"Bilder/Soldaten/SoldatBlauVorne.bmp", 14, 42, "Soldier on the ground", "5 points"},
        {"Bilder/Figuren/Erdmaennchen.bmp", 24, 41, "Meerkat behind a rock", "10 points"},
    };
    for (const Target& t : targets) {
        // The game pictures must already be in the set when this page is painted.
        const Image& img = set.get(t.picture);
        // Scales each axis separately to reach the target size: a picture 28 wide shown at 14 gets
        // 0.5. Icons are centred on x = left + 18, so the 14-wide soldiers and the 24-wide meerkat
        // line up. The top lies 33 above the text baseline.
        c.blit(img, left + 18 - t.w / 2, y - 33, t.w / img.width, t.h / img.height);
        drawLine(cr, t.name, left + 56, y, Font::Serif, 25, ink);
        drawLine(cr, t.points, 700, y, Font::SerifBold, 25, accent);
        // Baselines run 350, 395, 440 and 485, and the crate's row follows at 530. The two closing
        // lines then stand at 580 and 614, above the sheet's end at 660; another row of 45 would
        // push the last one to 659.
        y += 45;
    }
    {
        const Image& crate = set.get("Bilder/Objekte/Kiste.bmp");
        // The floating-point constants keep the ratios from being cut to whole numbers.
        c.blit(crate, left, y - 28, 40.0 / crate.width, 31.0 / crate.height);
        drawLine(cr, "Supply crate on its parachute", left + 56, y, Font::Serif, 25, ink);
        drawLine(cr, "11 more shots", 700, y, Font::SerifBold, 25, accent);
        y += 50;
    }
    drawLine(cr, "The score counter shows four places: up to 9999 points.", left, y, Font::Serif,
             22, ink);
    drawLine(cr, "Fallen soldiers stand up again once you pan past them.", left, y + 34,
             Font::Serif, 22, ink);
    return c.toOpaque();
}

Image paintCredits(const PictureSet& set, const WordBand* words) {
    Canvas c(kScreenW, kScreenH);
    castleBackground(c, set, -1500, false);
    cairo_t* cr = c.cr();
    // Evening light: a warm sky fading into a deep blue night.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kScreenH);
    // The tint is thinnest at 45 percent of the height, about y = 346, so the castle shows through
    // most there and fades towards the top and bottom.
    cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.04, 0.16, 0.82);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 0.30, 0.12, 0.22, 0.68);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.03, 0.03, 0.08, 0.86);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // The fixed seed matters because this page is painted twice, with and without its words, and
    // both need the same stars.
    Rng rng(1234);
    for (int i = 0; i < 90; ++i) {
        // Each star takes its values in a fixed order: x, y, radius, opacity. An extra draw in the
        // loop would change the stars that follow.
        const double x = rng.range(0, kScreenW), y = rng.range(0, 190);
        cairo_arc(cr, x, y, rng.range(0.6, 1.5), 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 0.92, rng.range(0.4, 0.9));
        // Filling clears the path, so the next arc starts afresh and isn't joined to this one by a
        // line.
        cairo_fill(cr);
    }

    drawTitle(cr, "Kastellon", 512, 120, 118);
    const Rgb cream = rgb8(246, 236, 210), gold = rgb8(240, 196, 100);
    drawCentredLine(cr, "A shooting gallery at the castle walls", 512, 214, Font::Serif, 26, cream,
                    2);
    const char* const roles[] = {"Game design", "Programming", "Pictures", "Sound"};
    double y = 296;
    // Role lines stand at 296, 378, 460 and 542, with the name 32 below each. The last name is at
    // 574, above the fixed closing line at 652, so a fifth role at 624 and 656 would run into it.
    for (const char* role : roles) {
        drawCentredLine(cr, role, 512, y, Font::Sans, 20, gold, 2);
        drawCentredLine(cr, "Kastellon developers", 512, y + 32, Font::SerifBold, 28, cream, 2);
        y += 82;
    }
    drawCentredLine(cr, "Thank you for playing!", 512, 652, Font::SerifBold, 32, gold, 2);
    drawWords(cr, words);
    return c.toOpaque();
}

// Not one of the game's pictures: the panel the port shows over the dimmed
// frame while the player has paused the game. Keyed, for its round corners.
Image paintPausePanel() {
    Canvas c(kPausePanelWidth, kPausePanelHeight);
    cairo_t* cr = c.cr();
    // Inset by two pixels because the rim, three wide, reaches 1.5 beyond the path; without the
    // inset the canvas edge would cut it.
    roundedRect(cr, 2, 2, kPausePanelWidth - 4, kPausePanelHeight - 4, 18);
    cairo_set_source_rgba(cr, 0.04, 0.05, 0.10, 0.92);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setSource(cr, rgb8(240, 196, 100));
    cairo_stroke(cr);
    drawCentredLine(cr, "Paused", kPausePanelWidth / 2.0, 82, Font::SerifBold, 56,
                    rgb8(246, 236, 210), 2);
    return c.toKeyed();
}

} // namespace

// Reads the castle, soldier, figure and object pictures from the set and adds the finished screens
// to the same set, so it has to run after those pictures are in place.
void paintScreens(PictureSet& set) {
    const WordBand title = titleWords(), instructions = instructionsWords(),
                   credits = creditsWords();
    const ButtonRect menu[] = {kStart, kInstructions, kQuit};
    const char* const menuLabels[] = {"Start", "Instructions", "Quit"};
    const Image titleBg = paintTitleBackground(set, &title);
    set.add("Bilder/Haupt/Hauptbild.bmp", withButtons(titleBg, menu, menuLabels, 3, -1, 34));
    // Each lit button is cut from a full menu with just that button lit. The cut therefore carries
    // the right background around its rounded corners and fits exactly when drawn at the same
    // rectangle. The file numbers follow the order of the menu array.
    for (int i = 0; i < 3; ++i) {
        const Image lit = withButtons(titleBg, menu, menuLabels, 3, i, 34);
        set.add("Bilder/Haupt/Knopf" + std::to_string(i + 1) + ".bmp",
                crop(lit, menu[i].x, menu[i].y, menu[i].w, menu[i].h));
    }
    const char* const backLabel[] = {"Back"};
    const Image helpBg = paintInstructionsBackground(set, &instructions);
    set.add("Bilder/Haupt/Anleitung.bmp", withButtons(helpBg, &kBack, backLabel, 1, -1, 28));
    const Image backLit = withButtons(helpBg, &kBack, backLabel, 1, 0, 28);
    // Continues the numbering after the three menu buttons. Crop and drawing use the same kBack,
    // so the two can't drift apart.
    set.add("Bilder/Haupt/Knopf4.bmp", crop(backLit, kBack.x, kBack.y, kBack.w, kBack.h));
    set.add("Bilder/Haupt/Credits.bmp", paintCredits(set, &credits));
    set.add("Bilder/Pause.bmp", paintPausePanel());

    // The same screens without the words, for the bands the stand-in puts
    // other words into (no band reaches a button).
    addWordBand(set, title, paintTitleBackground(set, nullptr));
    // Passing null repaints the page with its band empty; scene, noise and layout come out as in
    // the first pass because they don't depend on the words.
    addWordBand(set, instructions, paintInstructionsBackground(set, nullptr));
    addWordBand(set, credits, paintCredits(set, nullptr));
    addGlyphSheets(set, {title, instructions, credits});
}

} // namespace assetgen
