// Game shell: the entry point with its main loop, the screens around play,
// and (through state/game_state.h) the process-wide game state.
#pragma once

#include <windows.h>
#include <dinput.h>

#include "state/game_state.h"

int InitWindow(HINSTANCE hInstance, int nCmdShow);
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void DrawFrame();

void RunMenu();
void RunInstructions();
void ShowCredits();
