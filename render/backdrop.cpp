// Placeholder until the backdrop layers are built.
#include "render/render.h"
void DrawBackdrop() {}
