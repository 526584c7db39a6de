// Rendering: the castle backdrop and the foreground with the counters.
#pragma once

// The backdrop's sixteen layers, with the soldier rows drawn between them.
void DrawBackdrop();
// Bullet holes, meerkats, rocks, crate, parachute, crosshair, rifle, counters.
void DrawForeground();
