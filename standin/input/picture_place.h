// Where things are on the screen, as the input sources and the video part
// share them: the place of the game's picture in the window, and the game's
// crosshair with the limits the game keeps it within.
#pragma once

#include <algorithm>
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

// How the picture fills the window, and how its enlarged pixels are drawn;
// the values are the settings' words in order (scale = fit | integer |
// stretch, filter = smooth | sharp).
enum PictureScale : int { ScaleFit = 0, ScaleInteger = 1, ScaleStretch = 2 };
enum PictureFilter : int { FilterSmooth = 0, FilterSharp = 1 };

// The picture's place in a window, centred with black bars around it:
// - fit: as large as fits with its shape kept;
// - integer: the largest whole-number enlargement that fits (as fit where
//   not even the picture's own size does);
// - stretch: the whole window.
// The sizes are rounded down. The picture drawn by the renderer, by our own
// scaler and on the page, and the place touch is read against, all come
// from here, so they are one rectangle.
inline PicturePlace PlacePicture(int windowWidth, int windowHeight, int pictureWidth,
                                 int pictureHeight, int scale = ScaleFit) {
    PicturePlace place;
    place.windowWidth = place.width = windowWidth;
    place.windowHeight = place.height = windowHeight;
    place.left = place.top = 0;
    place.pictureWidth = pictureWidth;
    place.pictureHeight = pictureHeight;
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0 ||
        scale == ScaleStretch)
        return place;
    const int times = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    if (scale == ScaleInteger && times >= 1) {
        place.width = pictureWidth * times;
        place.height = pictureHeight * times;
    } else {
        const long long wide = (long long)windowWidth * pictureHeight;
        const long long tall = (long long)windowHeight * pictureWidth;
        // Shapes within a ten-thousandth of each other fill the window.
        if ((wide > tall ? wide - tall : tall - wide) * 10000 <
            (long long)windowHeight * pictureHeight)
            return place;
        if (wide > tall)
            place.width = int(tall / pictureHeight);
        else
            place.height = int(wide / pictureWidth);
    }
    place.left = (windowWidth - place.width) / 2;
    place.top = (windowHeight - place.height) / 2;
    return place;
}

// The crosshair's centre on the game's screen, and the limits within which
// the game moves it (a motion that would leave them is dropped on that axis).
// Both come from the game (game_reads.h); without limits any place is inside.
struct CrosshairAt {
    int x = 0, y = 0;
    int left = INT_MIN, top = INT_MIN, right = INT_MAX, bottom = INT_MAX;
};

} // namespace standin
