// The entry point: the window, start-up, the main loop with its play frame,
// and the teardown.
#include "shell/shell.h"

#include "game/game.h"
#include "platform/platform.h"
#include "render/render.h"
#include "sound/sound.h"

#include <ddraw.h>
#include <dinput.h>

#include <cstdlib>
#include <ctime>

HWND hwnd = NULL;

int InitWindow(HINSTANCE hInstance, int nCmdShow) {
    WNDCLASS windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = hInstance;
    windowClass.hIcon = LoadIcon(hInstance, IDI_APPLICATION);
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    windowClass.hbrBackground = NULL;
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = "Window Class";
    RegisterClass(&windowClass);

    // The height is asked first; the window takes the desktop's size from
    // before the display mode changes.
    int height = GetSystemMetrics(SM_CYSCREEN);
    int width = GetSystemMetrics(SM_CXSCREEN);
    hwnd = CreateWindowEx(WS_EX_TOPMOST, "Window Class", "Kastellon", WS_POPUP, 0, 0, width, height,
                          NULL, NULL, hInstance, NULL);
    if (hwnd == NULL)
        return 0;

    // The game draws its own crosshair.
    ShowCursor(FALSE);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    return 1;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProc(window, message, wParam, lParam);
}

void DrawFrame() {
    MoveMeerkats();
    DrawScene();
    DrawForeground();
    ScoreMeerkats();
}

// One play frame: background loop, input, update and draw, flip, and the wait
// that makes the frame last at least playFrameMilliseconds from the start of
// the pass.
static void RunPlayFrame() {
    xxxDSound_Loop(soundBuffers[soundBackground], 0, -2500, 1);
    HandlePlayInput();
    DrawFrame();
    primarySurface->Flip(NULL, DDFLIP_WAIT);
    while ((DWORD)(GetTickCount() - frameStartTick) < (DWORD)playFrameMilliseconds) {
    }
}

// Tells the player why the game could not start, once the display is handed
// back.
static void ReportStartupError() {
    MessageBoxA(hwnd, startupError != NULL ? startupError : "Kastellon cannot start.", "Kastellon",
                MB_OK);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    (void)hPrevInstance;
    (void)lpCmdLine;
    MSG msg;

    if (!InitWindow(hInstance, nCmdShow))
        return 0;
    if (!InitDirectX(hwnd)) {
        ReleaseDirectX();
        ReportStartupError();
        return 1;
    }
    LoadImages();
    xxxDSound_Init(hwnd);
    if (!InitClipper()) {
        ReleaseImages();
        ReleaseDirectX();
        xxxDSound_Release();
        ReportStartupError();
        return 1;
    }
    InitColorKeys();
    srand((unsigned)time(NULL));

    while (programRunning) {
        if (PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (!GetMessage(&msg, NULL, 0, 0))
                return (int)msg.wParam;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }

        frameStartTick = GetTickCount();

        PollInput();

        if (menuActive == 1)
            RunMenu();
        if (programRunning == 0)
            ShowCredits();
        if (gameRunning == 1 && menuActive == 0)
            RunPlayFrame();
    }

    ReleaseImages();
    ReleaseDirectX();
    xxxDSound_Release();
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    // A game left through Quit ended normally. The last message taken says
    // nothing about that (after Escape it is the key's WM_KEYDOWN), so it is
    // not the exit code.
    return 0;
}
