// Placeholder until the foreground is built.
#include "render/render.h"
void DrawForeground() {}
