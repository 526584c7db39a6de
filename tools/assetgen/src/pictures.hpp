// The game's pictures: the set the painters fill, and the painters.
#pragma once

#include "canvas.hpp"

#include <map>
#include <string>

namespace assetgen {

// Finished pictures by their path below the output directory: what the
// painters add here is what the generator writes. The screens are composed
// from the game's own pictures, so they are drawn last.
class PictureSet {
  public:
    void add(const std::string& path, Image image);
    const Image& get(const std::string& path) const;
    const std::map<std::string, Image>& all() const { return images_; }
    // Small text files that go with pictures (the glyph sheets' metrics and
    // where the words sit on a screen), written and listed with them.
    void addText(const std::string& path, std::string text);
    const std::map<std::string, std::string>& texts() const { return texts_; }

  private:
    std::map<std::string, Image> images_;
    std::map<std::string, std::string> texts_;
};

void paintBackdrop(PictureSet& set);
void paintProps(PictureSet& set);
void paintFigures(PictureSet& set);
void paintDigits(PictureSet& set);
void paintScreens(PictureSet& set);

// Shared stone masonry: courses of blocks with mortar joints, lit from the
// upper left. Used flat for walls and wrapped around the round towers.
struct Masonry {
    Rgb stone;
    Rgb mortar;
    double courseHeight;
    double blockWidth;
    double originY;   // y of the first course's top
    int periodBlocks; // blocks per repeat in x, 0 for no repeat
    double mortarWidth;
    uint32_t seed;
    double hazeAmount; // how far distant masonry fades into the haze
};
Rgb masonryAt(const Masonry& m, double x, double y);

} // namespace assetgen
