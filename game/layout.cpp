// Placeholder until the parallax layout is built.
#include "game/game.h"
#include "render/render.h"
void DrawScene() { DrawBackdrop(); }
void DrawBackRow() {}
void DrawMiddleRow() {}
void DrawFrontRow() {}
