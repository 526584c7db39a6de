// Placeholder until pictures are loaded.
#include <bitmap_util.h>
LPDIRECTDRAWSURFACE LoadBitmapSurface(LPDIRECTDRAW, LPCSTR, int, int) { return nullptr; }
