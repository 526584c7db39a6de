// Drawing surface for the generated pictures: a Cairo ARGB32 surface with
// direct pixel access, the hard-edged colour-key conversion and a BMP writer.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace assetgen {

// Colour with channels in 0..1.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb mix(const Rgb& a, const Rgb& b, double t);
Rgb scale(const Rgb& c, double f);
Rgb rgb8(int r, int g, int b);
// Pale, bluish daylight haze that distant layers fade towards.
Rgb haze(const Rgb& c, double amount);

void setSource(cairo_t* cr, const Rgb& c, double alpha = 1.0);

struct Point {
    double x, y;
};

// A closed path of straight lines through the points.
void polygon(cairo_t* cr, std::initializer_list<Point> points);

// A closed rectangle with corners rounded to radius r, as a new sub-path.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// An 8-bit RGBA pixel, not premultiplied.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A finished picture: every pixel opaque. In keyed pictures the pixels that
// let the scene show through are exactly (0, 255, 0).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    Pixel& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Pixel& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool isKey(const Pixel& p);

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() { return cr_; }
    cairo_surface_t* surface() { return surface_; }

    // Visits every pixel with its premultiplied channels; the visitor may
    // change them (keeping each colour channel <= alpha).
    void forEachPixel(const std::function<void(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b,
                                               uint8_t& a)>& visit);

    // Fills the area that `shape` fills (with any opaque source) with the
    // colours of `shader`, called with each pixel's centre.
    void paintShaded(const std::function<void(cairo_t* cr)>& shape,
                     const std::function<Rgb(double x, double y)>& shader);
    // Fills the whole canvas with the shader's colours.
    void paintShaded(const std::function<Rgb(double x, double y)>& shader);

    // Draws a finished picture at (x, y); key pixels of keyed pictures stay
    // transparent.
    void blit(const Image& image, double x, double y, double scaleX = 1.0, double scaleY = 1.0);

    // Opaque picture: the drawing composited over black.
    Image toOpaque();
    // Keyed picture: pixels at least half covered become fully opaque in
    // their own colour, all others become the key colour.
    Image toKeyed();

  private:
    Image extract(bool keyed);

    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Moves colours that would read as the key colour (or close to it) after the
// display's 16-bit conversion away from it.
Pixel avoidKeyGreen(Pixel p);

bool writeBmp(const Image& image, const std::string& path);

// Image helpers for composing screens from finished pictures.
Image crop(const Image& image, int x, int y, int width, int height);

} // namespace assetgen
