// Rendering: the scene (the layout of game/, then the castle backdrop with
// the soldier rows) and the foreground with the counters.
#pragma once

// Lays out the panorama for this frame's pan (LayoutPass, RowPass), then
// draws the backdrop's layers with the soldier rows between them.
void DrawScene();
// Bullet holes, meerkats, rocks, crate, parachute, crosshair, rifle, counters.
void DrawForeground();
