// Draws a screen's words into its picture: the band of the screen that
// holds them is put back as drawn without words, then each line is set
// with the glyph sheets, in the colour and with the shadow the generator
// gives it. The files come from the generator (kastellon-assetgen writes
// them under Bilder/Worte/; its words.hpp describes them): they are read
// once, when first needed, and checked as outside input, so a missing or
// damaged file is one line of error and the picture keeps its own words.
#pragma once

#include "screen_words.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standin {

// A picture's pixels: RGB565, `pitch` pixels from one row to the next.
struct WordPixels {
    uint16_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

class WordPainter {
  public:
    // The files are read from `folder`.
    explicit WordPainter(std::string folder = "Bilder/Worte");
    ~WordPainter();
    WordPainter(const WordPainter&) = delete;
    WordPainter& operator=(const WordPainter&) = delete;

    // The screen whose words a picture file carries (Hauptbild, Anleitung,
    // Credits), or "" for any other picture.
    static std::string ScreenOf(const std::string& pictureFile);

    // The screen's band: where on the picture its words are.
    bool band(const std::string& screen, int* x, int* y, int* width, int* height,
              std::string* error);
    // Whether the screen shows the same words for `a` as for `b`.
    bool sameWords(const std::string& screen, const ScreenWords& a, const ScreenWords& b,
                   std::string* error);
    // The line as it is set: `text`, shortened until it fits the line's
    // width (its end cut off for a full stop).
    bool fitted(const std::string& screen, const std::string& line, const std::string& text,
                std::string* shown, std::string* error);
    // Draws the words into the picture's band; false with one line in
    // `error` when a file is missing or damaged or the picture is too small.
    bool paint(const std::string& screen, const ScreenWords& words, const WordPixels& picture,
               std::string* error);

  private:
    struct Sheet;
    struct Screen;
    const Screen* screen(const std::string& name, std::string* error);
    const Sheet* sheet(const std::string& name, std::string* error);
    std::string fit(const Sheet& sheet, const std::string& text, int maxWidth) const;

    std::string folder_;
    std::map<std::string, std::unique_ptr<Screen>> screens_;
    std::map<std::string, std::unique_ptr<Sheet>> sheets_;
};

} // namespace standin
