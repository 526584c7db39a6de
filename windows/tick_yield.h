// Forced into every game source of the Windows build (see CMakeLists.txt):
// the game's reads of GetTickCount go to KastellonGetTickCount, which gives
// the processor back when the clock is read again and again.
#pragma once

#include <windows.h>

DWORD KastellonGetTickCount();

#define GetTickCount KastellonGetTickCount
