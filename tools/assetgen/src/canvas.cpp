/*
 * Cairo draws onto a premultiplied ARGB32 surface, whose result leaves as plain opaque pixels to
 * be cropped, drawn back or written as a 24-bit BMP. Vector calls and direct pixel access share
 * that surface, so pixel access flushes first and marks the surface dirty after writing.
 * Transparency ends in extract, which either keeps the blend over black or cuts it to the key
 * colour; blit turns that key back into transparency.
 */
#include "canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace assetgen {

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamping lets factors above 1 brighten without leaving the range: 0.9 * 1.18 = 1.062 becomes
// 1.0.
Rgb scale(const Rgb& c, double f) {
    return {std::clamp(c.r * f, 0.0, 1.0), std::clamp(c.g * f, 0.0, 1.0),
            std::clamp(c.b * f, 0.0, 1.0)};
}

Rgb rgb8(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

Rgb haze(const Rgb& c, double amount) {
    return mix(c, rgb8(176, 198, 226), amount);
}

void setSource(cairo_t* cr, const Rgb& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

bool isKey(const Pixel& p) {
    return p.r == 0 && p.g == 255 && p.b == 0;
}

// surface_ is declared before cr_, so it already exists when cairo_create uses it. Cairo reports
// failure through a status rather than a null pointer, hence the explicit check.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a drawing surface");
    }
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::forEachPixel(
    const std::function<void(int, int, uint8_t&, uint8_t&, uint8_t&, uint8_t&)>& visit) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        // The stride counts bytes and may include padding, so rows are located in bytes before the
        // cast.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            uint32_t v = row[x];
            uint8_t a = v >> 24, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            visit(x, y, r, g, b, a);
            // A premultiplied channel above its alpha is invalid to Cairo, so a visitor leaving r
            // = 200 with a = 128 gets r = 128 stored.
            r = std::min(r, a);
            g = std::min(g, a);
            b = std::min(b, a);
            row[x] = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface_);
}

// The shape is rasterised into a separate 8-bit coverage mask, which then weights the shader's
// colour per pixel. The mask has a fresh context, so transforms or clips set on cr() do not apply
// and shape works in plain pixel coordinates.
void Canvas::paintShaded(const std::function<void(cairo_t*)>& shape,
                         const std::function<Rgb(double, double)>& shader) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_);
    cairo_t* mcr = cairo_create(mask);
    cairo_set_source_rgba(mcr, 0, 0, 0, 1);
    shape(mcr);
    cairo_destroy(mcr);
    cairo_surface_flush(mask);
    const unsigned char* mdata = cairo_image_surface_get_data(mask);
    const int mstride = cairo_image_surface_get_stride(mask);
    forEachPixel([&](int x, int y, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) {
        const unsigned m = mdata[static_cast<size_t>(y) * mstride + x];
        if (m == 0) {
            return;
        }
        const Rgb c = shader(x + 0.5, y + 0.5);
        const double t = m / 255.0;
        // Source-over on premultiplied values: with m = 51, t is 0.2, so dst = 100 under src = 1.0
        // gives 51 + 80 = 131. Passing 1.0 for alpha raises it by the same rule, keeping colour
        // and alpha consistent at soft edges.
        auto over = [t](uint8_t dst, double src) {
            const double v = src * 255.0 * t + dst * (1.0 - t);
            return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        };
        r = over(r, std::clamp(c.r, 0.0, 1.0));
        g = over(g, std::clamp(c.g, 0.0, 1.0));
        b = over(b, std::clamp(c.b, 0.0, 1.0));
        a = over(a, 1.0);
    });
    cairo_surface_destroy(mask);
}

void Canvas::paintShaded(const std::function<Rgb(double, double)>& shader) {
    paintShaded([](cairo_t* c) { cairo_paint(c); }, shader);
}

void Canvas::blit(const Image& image, double x, double y, double scaleX, double scaleY) {
    cairo_surface_t* src =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(src);
    const int stride = cairo_image_surface_get_stride(src);
    for (int j = 0; j < image.height; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(j) * stride);
        for (int i = 0; i < image.width; ++i) {
            const Pixel& p = image.at(i, j);
            row[i] =
                isKey(p) ? 0u : (0xFF000000u | (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b);
        }
    }
    cairo_surface_mark_dirty(src);
    // Restoring brings back the caller's transform and source, and drops the context's hold on
    // src. The path is not part of the saved state, so it must be empty on entry or it is filled
    // too.
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, scaleX, scaleY);
    cairo_set_source_surface(cr_, src, 0, 0);
    // The filter belongs to the pattern just created by setting the source, so it must follow that
    // call. Nearest sampling keeps key edges hard when scaling.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr_, 0, 0, image.width, image.height);
    cairo_fill(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(src);
}

Pixel avoidKeyGreen(Pixel p) {
    // The shifts compare at 5, 6 and 5 bits: red and blue below 40 with green from 192 up count as
    // too close. (0, 255, 0) becomes (48, 255, 40); (40, 192, 0) stays.
    if ((p.r >> 3) <= 4 && (p.b >> 3) <= 4 && (p.g >> 2) >= 48) {
        p.r = 48;
        p.b = 40;
    }
    return p;
}

Image Canvas::extract(bool keyed) {
    cairo_surface_flush(surface_);
    Image out;
    out.width = width_;
    out.height = height_;
    out.pixels.resize(static_cast<size_t>(width_) * height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t v = row[x];
            const unsigned a = v >> 24;
            unsigned r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            Pixel p;
            if (keyed) {
                // This also keeps a zero alpha from reaching the divisions below. Skipping the
                // rest matters, since avoidKeyGreen would alter the key itself.
                if (a < 128) {
                    p = {0, 255, 0, 255};
                    out.at(x, y) = p;
                    continue;
                }
                // Undo the premultiplication so edge pixels keep their own colour.
                r = std::min(255u, (r * 255 + a / 2) / a);
                // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            p = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
            // Applied to opaque pictures too, so a drawn pure green is not mistaken for the key in
            // blit.
            out.at(x, y) = avoidKeyGreen(p);
        }
    }
    return out;
}

Image Canvas::toOpaque() {
    return extract(false);
}

Image Canvas::toKeyed() {
    return extract(true);
}

namespace {
void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}
} // namespace

bool writeBmp(const Image& image, const std::string& path) {
    // BMP rows are padded to multiples of four bytes: width 50 needs 150, stored as 152.
    const uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    const uint32_t dataBytes = rowBytes * static_cast<uint32_t>(image.height);
    std::vector<uint8_t> bytes;
    bytes.reserve(54 + dataBytes);
    // File header.
    bytes.push_back('B');
    bytes.push_back('M');
    put32(bytes, 54 + dataBytes);
    put32(bytes, 0);
    put32(bytes, 54);
    // Info header: 24 bits, uncompressed, bottom-up rows.
    put32(bytes, 40);
    put32(bytes, static_cast<uint32_t>(image.width));
    put32(bytes, static_cast<uint32_t>(image.height));
    put16(bytes, 1);
    put16(bytes, 24);
    put32(bytes, 0);
    put32(bytes, dataBytes);
    put32(bytes, 2835);
    put32(bytes, 2835);
    put32(bytes, 0);
    put32(bytes, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Pixel& p = image.at(x, y);
            bytes.push_back(p.b);
            bytes.push_back(p.g);
            bytes.push_back(p.r);
        }
        for (uint32_t pad = static_cast<uint32_t>(image.width) * 3; pad < rowBytes; ++pad) {
            bytes.push_back(0);
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so the file is closed even after a short write; it also reports errors
    // from flushing buffered data.
    return std::fclose(f) == 0 && ok;
}

// The rectangle must lie inside the image, as nothing checks bounds. Key pixels are copied
// unchanged, so a keyed picture stays keyed.
Image crop(const Image& image, int x, int y, int width, int height) {
    Image out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * height);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            out.at(i, j) = image.at(x + i, y + j);
        }
    }
    return out;
}

void polygon(cairo_t* cr, std::initializer_list<Point> points) {
    bool first = true;
    for (const Point& p : points) {
        if (first) {
            cairo_move_to(cr, p.x, p.y);
            first = false;
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
    cairo_close_path(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double pi = 3.14159265358979323846;
    // Without this, the first arc would be joined by a line to any existing current point. The
    // arcs then run clockwise from the top right, with Cairo adding the straight sides between
    // them; r should not exceed half the shorter side.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

} // namespace assetgen
