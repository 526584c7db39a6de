// Forced into every game source of the Windows build (see CMakeLists.txt):
// the game's reads of GetTickCount go to KastellonGetTickCount, which paces
// a wait that reads the clock in a loop with sleeps instead of spinning, and
// its PeekMessage goes to KastellonPeekMessage, which keeps a screen loop
// whose flips fail (the display lost while another program has it) from
// spinning in the background, and keeps the hidden cursor inside the game's
// window while it is in front.
#pragma once

#include <windows.h>

DWORD KastellonGetTickCount();
BOOL KastellonPeekMessage(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);

#define GetTickCount KastellonGetTickCount
#undef PeekMessage
#define PeekMessage KastellonPeekMessage
