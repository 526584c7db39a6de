// Where things are on the screen, as the input sources and the video part
// share them: the place of the game's picture in the window, and the game's
// crosshair with the limits the game keeps it within.
#pragma once

#include <climits>

namespace standin {

// Where the picture is shown: the window's size and the picture's area in
// it, in the same units (window pixels or points), and the picture's own
// size in the game's screen pixels.
struct PicturePlace {
    int windowWidth = 1024, windowHeight = 768;
    int left = 0, top = 0, width = 1024, height = 768;
    int pictureWidth = 1024, pictureHeight = 768;
};

// The crosshair's centre on the game's screen, and the limits within which
// the game moves it (a motion that would leave them is dropped on that axis).
// Both come from the game (game_reads.h); without limits any place is inside.
struct CrosshairAt {
    int x = 0, y = 0;
    int left = INT_MIN, top = INT_MIN, right = INT_MAX, bottom = INT_MAX;
};

} // namespace standin
