/*
 * Paints the words of a screen onto its RGB565 picture, using text and BMP files from one folder.
 * A screen's layout and background, and the glyph sheets its lines name, are read when first
 * needed, checked, and then kept for later calls. The painting relies on those checks and reads
 * glyph cells without testing their bounds again. paint works on a 24-bit copy of the background,
 * chooses the form of each text that fits, blends in shadow and glyphs, and converts the result
 * last; fitted makes the same choice without drawing.
 */
#include "word_painter.h"

#include <standin/pixel_convert.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace standin {

namespace {

// The printable ASCII characters, 95 in all; metrics and glyph cells follow this order, starting
// with the space.
constexpr int kFirstChar = 32, kLastChar = 126, kChars = kLastChar - kFirstChar + 1;
// A sheet has 16 cells in a row and holds each glyph for three pen positions, a third of a pixel
// apart.
constexpr int kColumns = 16, kPhases = 3;
// No file of these is near this size; a larger one is not read.
constexpr std::streamsize kLargestFile = 4 << 20;
constexpr int kLargestSide = 4096;
constexpr double kShadowAlpha = 0.6;

// A 24-bit picture, top row first, three bytes (red, green, blue) a pixel.
struct Rgb24 {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    const uint8_t* at(int x, int y) const {
        // Widening y first makes the whole product size_t, so a large picture cannot overflow int.
        return &bytes[(static_cast<size_t>(y) * width + x) * 3];
    }
    uint8_t* at(int x, int y) { return &bytes[(static_cast<size_t>(y) * width + x) * 3]; }
};

bool ReadWhole(const std::string& path, std::string* contents, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    contents->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || contents->size() > static_cast<size_t>(kLargestFile)) {
        *error = path + ": cannot be read or is too large";
        return false;
    }
    return true;
}

// Reads a little-endian number by starting at its last byte: 0x18 0x00 with a count of 2 gives 24.
// The caller must make sure that the bytes exist. The cast to uint8_t keeps a byte above 127 from
// spreading its sign over the higher bits.
uint32_t Le(const std::string& b, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; i--)
        value = value << 8 | static_cast<uint8_t>(b[at + i]);
    return value;
}

// The generator's layout: 24 bits, uncompressed, either row order.
bool ReadBmp(const std::string& path, Rgb24* picture, std::string* error) {
    std::string b;
    if (!ReadWhole(path, &b, error))
        return false;
    *error = path + ": not a 24-bit uncompressed BMP picture";
    // The size is tested first, so that the header fields read after it lie inside the file. The
    // message is already set, so each refusal from here on only has to return.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le(b, 14, 4) < 40 || Le(b, 28, 2) != 24 ||
        Le(b, 30, 4) != 0)
        return false;
    const int64_t width = static_cast<int32_t>(Le(b, 18, 4));
    // Held in 64 bits because the height may be negative, and the lowest 32-bit value has no
    // positive counterpart in 32 bits.
    int64_t height = static_cast<int32_t>(Le(b, 22, 4));
    const bool topDown = height < 0;
    height = std::abs(height);
    // Rows in a BMP are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
    // 16.
    const int64_t offset = Le(b, 10, 4), stride = (width * 3 + 3) / 4 * 4;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide || offset < 54 ||
        offset + stride * height > static_cast<int64_t>(b.size()))
        return false;
    picture->width = static_cast<int>(width);
    picture->height = static_cast<int>(height);
    picture->bytes.resize(static_cast<size_t>(width * height * 3));
    for (int y = 0; y < picture->height; y++) {
        // A positive height means that the bottom row is stored first, so in a picture 10 rows
        // high the top row is the file's row 9.
        const size_t row = static_cast<size_t>(offset + stride * (topDown ? y : height - 1 - y));
        uint8_t* out = picture->at(0, y);
        for (int x = 0; x < picture->width; x++, out += 3) {
            // BMP stores blue, green, red; the swap gives the red, green, blue order of Rgb24.
            out[0] = static_cast<uint8_t>(b[row + x * 3 + 2]);
            out[1] = static_cast<uint8_t>(b[row + x * 3 + 1]);
            out[2] = static_cast<uint8_t>(b[row + x * 3]);
        }
    }
    // Removes the message that was set in advance.
    error->clear();
    return true;
}

// Reads `count` whole numbers after `keyword` from the line.
bool Numbers(std::istringstream& line, int count, std::vector<long>* values) {
    values->clear();
    long value;
    while (line >> value)
        values->push_back(value);
    // The loop ends at the end of the line or at the first thing that is no number, and only eof()
    // tells the two apart: "12 x" is refused although it starts with a number. Spaces at the end
    // do no harm.
    return line.eof() && static_cast<int>(values->size()) == count;
}

} // namespace

struct WordPainter::Sheet {
    int cellWidth = 0, cellHeight = 0, baseline = 0;
    // The column inside a glyph's cell where the pen stands; SetText subtracts it to find the
    // cell's left edge.
    int origins[kChars] = {};
    long advances[kChars] = {}; // in 1/1024 pixel
    Rgb24 glyphs;

    // The sum stays in 1/1024 pixel, so no rounding builds up over a long text.
    long width(const std::string& text) const {
        long sum = 0;
        for (char c : text)
            sum += advances[index(c)];
        return sum;
    }
    static int index(char c) {
        // Without the cast, bytes above 127 could be negative. Those and control characters take
        // the glyph of '?', one for each byte, so a two-byte UTF-8 character shows as two.
        const int code = static_cast<unsigned char>(c);
        return code >= kFirstChar && code <= kLastChar ? code - kFirstChar : '?' - kFirstChar;
    }
};

struct WordPainter::Screen {
    // The band's place on the picture. The x and baseline of a line are also measured from the
    // picture's corner and not from the band's; SetText subtracts the band's place.
    int x = 0, y = 0, width = 0, height = 0;
    struct Line {
        std::string name, sheet;
        bool centred = false;
        // All in pixels. For a centred line x is its middle, otherwise its left end; the shadow is
        // offset by the same amount to the right and down, and 0 means none.
        int x = 0, baseline = 0, maxWidth = 0, shadow = 0;
        uint8_t colour[3] = {};
    };
    std::vector<Line> lines;
    Rgb24 background;
    const Line* line(const std::string& name) const {
        for (const Line& l : lines)
            if (l.name == name)
                return &l;
        return nullptr;
    }
};

WordPainter::WordPainter(std::string folder) : folder_(std::move(folder)) {}
WordPainter::~WordPainter() = default;

// Only the end of the path is compared, so the folder before it does not matter, but upper and
// lower case do.
std::string WordPainter::ScreenOf(const std::string& pictureFile) {
    for (const char* screen : {"Hauptbild", "Anleitung", "Credits"}) {
        const std::string tail = std::string("Haupt/") + screen + ".bmp";
        if (pictureFile.size() >= tail.size() &&
            pictureFile.compare(pictureFile.size() - tail.size(), tail.size(), tail) == 0)
            return screen;
    }
    return "";
}

// The cache owns the sheet that is returned. A failed read is not remembered, so the next call
// tries the files again.
const WordPainter::Sheet* WordPainter::sheet(const std::string& name, std::string* error) {
    auto found = sheets_.find(name);
    if (found != sheets_.end())
        return found->second.get();
    const std::string path = folder_ + "/" + name + ".txt";
    std::string text;
    if (!ReadWhole(path, &text, error))
        return nullptr;
    auto s = std::make_unique<Sheet>();
    std::istringstream lines(text);
    std::string line;
    // Each flag tells whether the latest line with its keyword had the right count of numbers. The
    // order of the lines is free and unknown keywords are passed over, but all five must be true
    // at the end.
    bool cell = false, baseline = false, origins = false, advances = false, heading = false;
    std::vector<long> v;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string keyword;
        in >> keyword;
        if (keyword == "kastellon-glyphs")
            heading = Numbers(in, 1, &v) && v[0] == 1;
        else if (keyword == "cell" && (cell = Numbers(in, 2, &v))) {
            s->cellWidth = static_cast<int>(v[0]);
            s->cellHeight = static_cast<int>(v[1]);
        } else if (keyword == "baseline" && (baseline = Numbers(in, 1, &v)))
            s->baseline = static_cast<int>(v[0]);
        else if (keyword == "origins" && (origins = Numbers(in, kChars, &v)))
            std::copy(v.begin(), v.end(), s->origins);
        else if (keyword == "advances" && (advances = Numbers(in, kChars, &v)))
            std::copy(v.begin(), v.end(), s->advances);
    }
    // These limits keep widths and cell positions small enough for the arithmetic in width and
    // SetText. An advance may be at most 256 pixels, written as 256 * 1024 in its own unit.
    const bool sane = s->cellWidth > 0 && s->cellHeight > 0 && s->cellWidth <= 256 &&
                      s->cellHeight <= 256 && s->baseline >= 0 && s->baseline <= s->cellHeight &&
                      std::all_of(std::begin(s->advances), std::end(s->advances),
                                  [](long a) { return a >= 0 && a <= 256 * 1024; }) &&
                      std::all_of(std::begin(s->origins), std::end(s->origins),
                                  [](int o) { return o >= -256 && o <= 256; });
    if (!heading || !cell || !baseline || !origins || !advances || !sane) {
        *error = path + ": not a glyph sheet's metrics";
        return nullptr;
    }
    if (!ReadBmp(folder_ + "/" + name + ".bmp", &s->glyphs, error))
        return nullptr;
    // Rounds up: 95 characters in 16 columns need 6 rows. SetText reads cells without checking the
    // glyph picture's bounds, so a picture smaller than the full grid has to be refused here.
    const int rows = (kChars + kColumns - 1) / kColumns;
    if (s->glyphs.width < kColumns * s->cellWidth || s->glyphs.height < rows * s->cellHeight) {
        *error = folder_ + "/" + name + ".bmp: smaller than its metrics say";
        return nullptr;
    }
    return (sheets_[name] = std::move(s)).get();
}

const WordPainter::Screen* WordPainter::screen(const std::string& name, std::string* error) {
    auto found = screens_.find(name);
    if (found != screens_.end())
        return found->second.get();
    const std::string path = folder_ + "/" + name + ".txt";
    std::string text;
    if (!ReadWhole(path, &text, error))
        return nullptr;
    auto s = std::make_unique<Screen>();
    std::istringstream lines(text);
    std::string line;
    bool heading = false, band = false, bad = false;
    std::vector<long> v;
    while (std::getline(lines, line) && !bad) {
        std::istringstream in(line);
        std::string keyword;
        in >> keyword;
        if (keyword == "kastellon-words") {
            heading = Numbers(in, 1, &v) && v[0] == 1;
        } else if (keyword == "band") {
            // Numbers must come first, since the values may be looked at only when all four are
            // there. The band has to lie within the largest picture side on both axes.
            band = Numbers(in, 4, &v) && v[0] >= 0 && v[1] >= 0 && v[2] > 0 && v[3] > 0 &&
                   v[0] + v[2] <= kLargestSide && v[1] + v[3] <= kLargestSide;
            if (band) {
                s->x = static_cast<int>(v[0]);
                s->y = static_cast<int>(v[1]);
                s->width = static_cast<int>(v[2]);
                s->height = static_cast<int>(v[3]);
            }
        } else if (keyword == "line") {
            Screen::Line l;
            std::string align;
            in >> l.name >> l.sheet >> align;
            // The numbers are x, baseline, greatest width, red, green, blue and shadow, and the
            // first test ensures that all seven exist before they are used. A sheet's name may
            // hold no slash, backslash or dot, because sheet() builds file paths from it that are
            // meant to stay in the folder. One bad line refuses the whole layout.
            bad =
                !Numbers(in, 7, &v) || (align != "left" && align != "centre") ||
                l.sheet.find_first_of("/\\.") != std::string::npos || l.sheet.empty() ||
                std::abs(v[0]) > kLargestSide || std::abs(v[1]) > kLargestSide || v[2] < 0 ||
                v[2] > kLargestSide || v[6] < 0 || v[6] > 16 ||
                std::any_of(v.begin() + 3, v.begin() + 6, [](long c) { return c < 0 || c > 255; });
            if (!bad) {
                l.centred = align == "centre";
                l.x = static_cast<int>(v[0]);
                l.baseline = static_cast<int>(v[1]);
                l.maxWidth = static_cast<int>(v[2]);
                for (int i = 0; i < 3; i++)
                    l.colour[i] = static_cast<uint8_t>(v[3 + i]);
                l.shadow = static_cast<int>(v[6]);
                s->lines.push_back(l);
            }
        }
    }
    if (!heading || !band || bad) {
        *error = path + ": not a screen's word layout";
        return nullptr;
    }
    if (!ReadBmp(folder_ + "/" + name + ".bmp", &s->background, error))
        return nullptr;
    // paint uses the background as its canvas but tests the picture's bounds with the layout's
    // size, so the two must agree.
    if (s->background.width != s->width || s->background.height != s->height) {
        *error = folder_ + "/" + name + ".bmp: not the size of the band";
        return nullptr;
    }
    return (screens_[name] = std::move(s)).get();
}

bool WordPainter::band(const std::string& name, int* x, int* y, int* width, int* height,
                       std::string* error) {
    // The caller's values are written only on success.
    const Screen* s = screen(name, error);
    if (!s)
        return false;
    *x = s->x;
    *y = s->y;
    *width = s->width;
    *height = s->height;
    return true;
}

// False means either that a text differs or that the layout could not be read; only the failed
// read leaves a message. Entries that the layout has no line for are not compared, and a line
// missing from both maps counts as equal.
bool WordPainter::sameWords(const std::string& name, const ScreenWords& a, const ScreenWords& b,
                            std::string* error) {
    const Screen* s = screen(name, error);
    if (!s)
        return false;
    for (const Screen::Line& line : s->lines) {
        auto inA = a.find(line.name), inB = b.find(line.name);
        const std::string textA = inA == a.end() ? "" : inA->second;
        const std::string textB = inB == b.end() ? "" : inB->second;
        if (textA != textB)
            return false;
    }
    return true;
}

std::string WordPainter::fit(const Sheet& sheet, const std::string& text, int maxWidth) const {
    // Brings the limit to the unit of the advances: 200 pixels become 204800.
    const long widest = static_cast<long>(maxWidth) * 1024;
    // The first form that fits; the last one cut short for a full stop.
    std::string form;
    // Steps from one form to the next, past the '|' between them: in "A and B|A/B" the first form
    // is 7 long, so the second starts at 8. Without a further '|', find gives npos and substr
    // takes all that is left.
    for (size_t start = 0;; start += form.size() + 1) {
        form = text.substr(start, text.find('|', start) - start);
        if (sheet.width(form) <= widest)
            return form;
        if (start + form.size() >= text.size())
            break;
    }
    while (!form.empty()) {
        form.pop_back();
        // Drops separators left at the cut, so that the full stop follows a word: "Keypad4/6"
        // loses the 6, then the slash, and is tried as "Keypad4.".
        while (!form.empty() && (form.back() == ' ' || form.back() == ',' || form.back() == '/'))
            form.pop_back();
        if (!form.empty() && sheet.width(form + ".") <= widest)
            return form + ".";
    }
    return "";
}

// Follows the same path as paint for one line, so a caller learns which text would be shown
// without needing a picture.
bool WordPainter::fitted(const std::string& name, const std::string& lineName,
                         const std::string& text, std::string* shown, std::string* error) {
    const Screen* s = screen(name, error);
    if (!s)
        return false;
    const Screen::Line* line = s->line(lineName);
    if (!line) {
        *error = name + " has no line " + lineName;
        return false;
    }
    const Sheet* glyphs = sheet(line->sheet, error);
    if (!glyphs)
        return false;
    *shown = fit(*glyphs, text, line->maxWidth);
    return true;
}

namespace {

// Sets `text` with its pen starting at x (in pixels) on the baseline, into
// the band (whose top left is at bandX, bandY on the picture): each pixel
// moves towards `colour` by the glyph's coverage times `alpha`.
template <typename SheetT>
void SetText(Rgb24& band, int bandX, int bandY, const SheetT& sheet, const std::string& text,
             double x, int baseline, const uint8_t colour[3], double alpha) {
    // The pen keeps its fraction from glyph to glyph, and only each glyph's own position is
    // rounded, so spacing errors do not add up.
    double pen = x;
    for (char c : text) {
        const int i = SheetT::index(c);
        // Rounds the pen to the nearest third of a pixel and splits it into a whole column and a
        // phase from 0 to 2. A pen at 10.4 gives 31 thirds, so column 10 and phase 1. Left of zero
        // the division must round down: -1 third gives column -1 and phase 2, where plain division
        // would give a negative phase.
        const long thirds = std::lround(pen * kPhases);
        const long column = thirds >= 0 ? thirds / kPhases : -((-thirds + kPhases - 1) / kPhases);
        const int phase = static_cast<int>(thirds - column * kPhases);
        const int left = static_cast<int>(column) - sheet.origins[i] - bandX;
        const int top = baseline - sheet.baseline - bandY;
        // 'A' has index 33, so its cell is in column 1 of row 2, counted from 0.
        const int cellX = (i % kColumns) * sheet.cellWidth,
                  cellY = (i / kColumns) * sheet.cellHeight;
        for (int cy = 0; cy < sheet.cellHeight; cy++) {
            const int y = top + cy;
            // Parts of a glyph that fall outside the band are left out, here by row and below by
            // column.
            if (y < 0 || y >= band.height)
                continue;
            for (int cx = 0; cx < sheet.cellWidth; cx++) {
                const int bx = left + cx;
                if (bx < 0 || bx >= band.width)
                    continue;
                // The three bytes of a glyph pixel are no colour: each is the coverage for one of
                // the three phases.
                const int coverage = sheet.glyphs.at(cellX + cx, cellY + cy)[phase];
                if (coverage == 0)
                    continue;
                const double a = alpha * coverage / 255.0;
                uint8_t* p = band.at(bx, y);
                // Full coverage at alpha 1 gives the colour itself; under the black shadow at 0.6
                // a value of 200 becomes 80.
                for (int k = 0; k < 3; k++)
                    p[k] = static_cast<uint8_t>(std::lround(p[k] + (colour[k] - p[k]) * a));
            }
        }
        pen += sheet.advances[i] / 1024.0;
    }
}

} // namespace

bool WordPainter::paint(const std::string& name, const ScreenWords& words,
                        const WordPixels& picture, std::string* error) {
    const Screen* s = screen(name, error);
    if (!s)
        return false;
    if (s->x + s->width > picture.width || s->y + s->height > picture.height) {
        *error = folder_ + "/" + name + ".txt: the band reaches past the picture";
        return false;
    }
    // Works on a copy, so the cached background stays free of words for the next call, and a sheet
    // that fails to load leaves the picture untouched.
    Rgb24 band = s->background;
    static const uint8_t kBlack[3] = {0, 0, 0};
    for (const Screen::Line& line : s->lines) {
        auto text = words.find(line.name);
        if (text == words.end() || text->second.empty())
            continue;
        const Sheet* glyphs = sheet(line.sheet, error);
        if (!glyphs)
            return false;
        const std::string shown = fit(*glyphs, text->second, line.maxWidth);
        const double width = glyphs->width(shown) / 1024.0;
        // A centred text 101 pixels wide around 400 starts at 349.5; SetText handles the fraction.
        const double x = line.centred ? line.x - width / 2 : line.x;
        // The shadow goes in first, so that the text covers it where they overlap.
        if (line.shadow > 0)
            SetText(band, s->x, s->y, *glyphs, shown, x + line.shadow, line.baseline + line.shadow,
                    kBlack, kShadowAlpha);
        SetText(band, s->x, s->y, *glyphs, shown, x, line.baseline, line.colour, 1.0);
    }
    for (int y = 0; y < band.height; y++) {
        // The pitch counts 16-bit pixels and not bytes, because it is added to a uint16_t pointer.
        uint16_t* out = picture.pixels + static_cast<size_t>(s->y + y) * picture.pitch + s->x;
        for (int x = 0; x < band.width; x++) {
            const uint8_t* p = band.at(x, y);
            // Narrowing waits until all blending is done, so the blends work with full 8-bit
            // values.
            out[x] = NarrowToRgb565(p[0], p[1], p[2]);
        }
    }
    return true;
}

} // namespace standin
