/*
 * Loads a panel picture from a BMP file as tightly packed RGB565 pixels, and composes it, centred,
 * over a half-brightness copy of a frame, leaving the frame itself unwritten.
 */
#include "pause_picture.h"

#include <SDL.h>

namespace standin {

// The reset comes first, so a failed load leaves a default panel, not the earlier picture.
bool PausePanel::load(const std::string& file) {
    *this = PausePanel();
    SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
    if (!loaded)
        return false;
    // SDL narrows each channel by dropping its low bits, as the stand-in's
    // pictures are narrowed, so pure green stays exactly 0x07E0.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB565, 0);
    SDL_FreeSurface(loaded);
    if (!converted)
        return false;
    width = converted->w;
    height = converted->h;
    pixels.resize(size_t(width) * size_t(height));
    // Copied row by row, since the surface's pitch is in bytes and may include padding.
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(
            static_cast<const uint8_t*>(converted->pixels) + size_t(y) * size_t(converted->pitch));
        std::copy(row, row + width, pixels.begin() + ptrdiff_t(y) * width);
    }
    SDL_FreeSurface(converted);
    return true;
}

std::vector<uint16_t> PausedPicture(const uint16_t* frame, int pitch, int width, int height,
                                    const PausePanel& panel) {
    constexpr uint16_t kSeeThrough = 0x07E0;
    std::vector<uint16_t> out(size_t(width) * size_t(height));
    // Halves each channel; the mask clears bits 10 and 4, where the shift drops the neighbouring
    // channel's low bit: 0xFFFF becomes 0x7BEF.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[size_t(y) * width + x] = uint16_t((frame[size_t(y) * pitch + x] >> 1) & 0x7BEF);
    // Negative for a panel larger than the frame: widths 320 and 400 give left = -40, so panel
    // columns 0 to 39 are skipped.
    const int left = (width - panel.width) / 2, top = (height - panel.height) / 2;
    for (int y = 0; y < panel.height; ++y) {
        if (top + y < 0 || top + y >= height)
            continue;
        for (int x = 0; x < panel.width; ++x) {
            const uint16_t p = panel.pixels[size_t(y) * panel.width + x];
            if (p != kSeeThrough && left + x >= 0 && left + x < width)
                out[size_t(top + y) * width + size_t(left + x)] = p;
        }
    }
    return out;
}

} // namespace standin
