/*
 * Draws one vector design at whatever pixel size is asked for and saves it as an ICO file, PNG
 * files and a C++ pixel header. Each writer calls drawIcon afresh for its size, so small icons are
 * redrawn rather than shrunk from a large one. The ICO path encodes its images to memory first,
 * because its directory must state their lengths and offsets before the image data. Failures to
 * encode or write come back as false, and writeIcons stops at the first one.
 */
#include "icon.hpp"

#include "canvas.hpp"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace assetgen {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Takes 0xRRGGBB and scales each byte to Cairo's 0 to 1 range: 0x7fb3e0 gives 127/255, 179/255 and
// 224/255.
void setHex(cairo_t* cr, unsigned rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                         (rgb & 0xff) / 255.0);
}

// Draws the icon on a 128-unit square scaled to `size` pixels.
Surface drawIcon(int size) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size),
                    &cairo_surface_destroy);
    // The context holds its own reference to the surface, so destroying it below leaves the
    // returned surface alive.
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, size / 128.0, size / 128.0);
    // Sky and grass inside the rounded square.
    roundedRect(cr, 0, 0, 128, 128, 20);
    // The clip stays in force for the rest of the drawing, so the corners outside the rounded
    // square remain transparent.
    cairo_clip(cr);
    setHex(cr, 0x7fb3e0);
    cairo_paint(cr);
    setHex(cr, 0x5d8f3a);
    cairo_rectangle(cr, 0, 92, 128, 36);
    cairo_fill(cr);
    // The wall with its battlements.
    cairo_move_to(cr, 22, 96);
    cairo_line_to(cr, 22, 46);
    double x = 22;
    // Each pass adds a 10-unit gap and a 10-unit tooth. The teeth span x 32 to 42, 52 to 62, 72 to
    // 82 and 92 to 102, and the wall ends at 106.
    for (int merlon = 0; merlon < 4; ++merlon) {
        cairo_line_to(cr, x + 10, 46);
        cairo_line_to(cr, x + 10, 38);
        cairo_line_to(cr, x + 20, 38);
        cairo_line_to(cr, x + 20, 46);
        x += 20;
    }
    cairo_line_to(cr, 106, 46);
    cairo_line_to(cr, 106, 96);
    cairo_close_path(cr);
    setHex(cr, 0xb9ad98);
    // Preserving the path lets the stroke below outline the same wall.
    cairo_fill_preserve(cr);
    setHex(cr, 0x6e6456);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The gate.
    roundedRect(cr, 54, 70, 20, 26, 10);
    setHex(cr, 0x5a3d22);
    cairo_fill(cr);
    // The crosshair.
    setHex(cr, 0xb3140e);
    cairo_set_line_width(cr, 5);
    cairo_arc(cr, 64, 58, 26, 0, 2 * M_PI);
    cairo_stroke(cr);
    const double ticks[4][4] = {
        {64, 24, 64, 44}, {64, 72, 64, 92}, {30, 58, 50, 58}, {78, 58, 98, 58}};
    for (const auto& tick : ticks) {
        // Each move starts a separate sub-path, so the single stroke after the loop draws four
        // unconnected lines.
        cairo_move_to(cr, tick[0], tick[1]);
        cairo_line_to(cr, tick[2], tick[3]);
    }
    cairo_stroke(cr);
    cairo_destroy(cr);
    // Pending drawing must reach the pixel memory before writeHeader reads it directly.
    cairo_surface_flush(surface.get());
    return surface;
}

// Cairo hands over the PNG in consecutive pieces, so each is appended. The closure must point to
// the vector being filled.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<unsigned char> pngBytes(cairo_surface_t* surface) {
    std::vector<unsigned char> bytes;
    // A failure part way may leave some bytes behind. Clearing them makes an empty result mean
    // failure, which writeIco tests for.
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        bytes.clear();
    return bytes;
}

void put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(value & 0xff);
    out.push_back((value >> 8) & 0xff);
}

// Low half first, each half low byte first: 0x12345678 is stored as 78 56 34 12.
void put32(std::vector<unsigned char>& out, uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// An icon file whose images are PNG streams (read by Windows Vista and
// later, Wine and the resource compiler alike).
bool writeIco(const std::string& path) {
    const int sizes[] = {16, 32, 48, 256};
    std::vector<std::vector<unsigned char>> images;
    for (int size : sizes) {
        images.push_back(pngBytes(drawIcon(size).get()));
        if (images.back().empty())
            return false;
    }
    std::vector<unsigned char> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(images.size()));
    // Image data begins after the 6-byte header and one 16-byte entry per image, so with four
    // images the first starts at byte 70.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.push_back(sizes[i] >= 256 ? 0 : sizes[i]); // 0 stands for 256
        out.push_back(sizes[i] >= 256 ? 0 : sizes[i]);
        out.push_back(0); // no palette
        out.push_back(0);
        put16(out, 1);  // planes
        put16(out, 32); // bits per pixel
        put32(out, static_cast<uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    // The images must follow in the order of their entries, since the offsets were summed in that
    // order.
    for (const auto& image : images)
        out.insert(out.end(), image.begin(), image.end());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

bool writePng(const std::string& path, int size) {
    return cairo_surface_write_to_png(drawIcon(size).get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool writeHeader(const std::string& path, int size) {
    Surface surface = drawIcon(size);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::ofstream file(path);
    file << "// Drawn by kastellon-assetgen --icon: the game's icon, " << size << " x " << size
         << " pixels, 0xAARRGGBB, not premultiplied.\n"
         << "#pragma once\n#include <cstdint>\n"
         << "constexpr int kKastellonIconSize = " << size << ";\n"
         << "constexpr uint32_t kKastellonIconPixels[] = {\n";
    char word[16];
    for (int y = 0; y < size; ++y) {
        // The stride is in bytes and may exceed the row's pixels, so it is added before the cast
        // to 32-bit words.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < size; ++x) {
            // Cairo keeps premultiplied colour; the window wants it straight.
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t straight = 0;
            // A fully transparent pixel stays 0, which also avoids dividing by zero.
            if (a) {
                // A premultiplied channel does not exceed alpha, so the result fits a byte. With
                // alpha 128, a stored 64 becomes 64 * 255 / 128 = 127.
                const uint32_t r = ((p >> 16) & 0xff) * 255 / a;
                const uint32_t g = ((p >> 8) & 0xff) * 255 / a;
                const uint32_t b = (p & 0xff) * 255 / a;
                straight = a << 24 | r << 16 | g << 8 | b;
            }
            std::snprintf(word, sizeof word, "0x%08x,", static_cast<unsigned>(straight));
            file << word << ((x % 8 == 7) ? "\n" : "");
        }
    }
    file << "};\n";
    return static_cast<bool>(file);
}

} // namespace

bool writeIcons(const std::string& outDir) {
    namespace fs = std::filesystem;
    // A directory that cannot be created raises an exception here instead of returning false, so
    // callers must handle both.
    fs::create_directories(outDir);
    const fs::path dir = outDir;
    return writeIco((dir / "kastellon.ico").string()) &&
           writePng((dir / "kastellon.png").string(), 256) &&
           writeHeader((dir / "kastellon_icon.h").string(), 64) &&
           writePng((dir / "icon-192.png").string(), 192) &&
           writePng((dir / "icon-512.png").string(), 512);
}

} // namespace assetgen
