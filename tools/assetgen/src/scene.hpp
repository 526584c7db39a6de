// Composes a view of the castle panorama from the finished pictures, layered
// and placed the way the game draws its play frames. Used for the menu
// backgrounds and for looking at the pictures together.
#pragma once

#include "pictures.hpp"

namespace assetgen {

struct SceneOptions {
    bool soldiers = true;
    bool foreground = true; // rocks, meerkats, crate and parachute
    bool hud = true;        // crosshair, rifle and counters
    int crosshairX = 512;
    int crosshairY = 300;
    int score = 1230;
    int ammo = 35;
    double crateY = 300;
    int deadMeerkat = -1; // which meerkat shows the shot picture
};

// scrollX is the pan, from -1970 to 0.
void composeScene(Canvas& canvas, const PictureSet& set, double scrollX,
                  const SceneOptions& options);

} // namespace assetgen
