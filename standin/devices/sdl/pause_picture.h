// The picture shown while the player has paused the game: the frame it
// stopped on, dimmed to half, with the pause panel (a keyed picture the
// generator draws, its pure green see-through) in the middle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct PausePanel {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels; // RGB565; 0x07E0 is see-through

    // Reads the panel from a BMP file; false (and no panel: the frame is
    // only dimmed) when it cannot be read.
    bool load(const std::string& file);
};

// The frame (RGB565, `pitch` pixels a row) dimmed, the panel over it.
std::vector<uint16_t> PausedPicture(const uint16_t* frame, int pitch, int width, int height,
                                    const PausePanel& panel);

} // namespace standin
