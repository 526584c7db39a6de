// Checks the Windows build's PeekMessage pacing (tick_yield.cpp) as the game
// uses it: a screen loop that peeks for a message and finds none, over and
// over, as the menus do while their flips fail.
//   - With the game's window in front, the loop is not held back: play and
//     the menus run as fast as the game asks.
//   - With another program's window in front, the loop waits for a message
//     up to the end of each 30 ms frame instead of spinning.
// And the cursor the game hides is kept inside the game's window while it is
// in front (a click cannot land on another monitor), and let go while
// another program's window is.
// Prints what it counted; exit code 0 when all hold, 1 otherwise.
#include "../tick_yield.h"

#include <atomic>
#include <cstdio>

// The test counts with the system's clock, which does not sleep.
#undef GetTickCount
#undef PeekMessage

namespace {

const char* const kClassName = "Background wait test";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow(const char* title) {
    HWND window = CreateWindowExA(0, kClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320,
                                  240, NULL, NULL, GetModuleHandleA(NULL), NULL);
    return window;
}

// Another program's window: one of another thread, which takes the front
// and keeps its messages flowing until told to stop.
HANDLE frontReady;
std::atomic<bool> frontStop{false};

DWORD WINAPI FrontThread(LPVOID) {
    HWND window = MakeWindow("In front");
    SetForegroundWindow(window);
    SetEvent(frontReady);
    MSG msg;
    while (!frontStop) {
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(5);
    }
    DestroyWindow(window);
    return 0;
}

// How many empty peeks the game's loop makes in `ms` milliseconds.
int EmptyPeeksIn(DWORD ms) {
    MSG msg;
    int peeks = 0;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        if (KastellonPeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        else
            ++peeks;
    }
    return peeks;
}

bool InFront(HWND window) {
    return GetForegroundWindow() == window;
}

// Where the cursor may go now, and the window's client area on the screen.
RECT CursorClip() {
    RECT clip = {};
    GetClipCursor(&clip);
    return clip;
}
RECT ScreenArea(HWND window) {
    RECT area;
    GetClientRect(window, &area);
    MapWindowPoints(window, NULL, reinterpret_cast<POINT*>(&area), 2);
    return area;
}
void PrintRect(const char* what, const RECT& rect) {
    std::printf("%s: %ld,%ld to %ld,%ld\n", what, rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace

int main() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);

    HWND game = MakeWindow("Game");
    SetForegroundWindow(game);
    EmptyPeeksIn(200); // the window's first messages
    if (!InFront(game)) {
        std::printf("the test's game window did not come to the front\n");
        return 1;
    }
    const int inFront = EmptyPeeksIn(300);
    const RECT area = ScreenArea(game);
    const RECT clipInFront = CursorClip();

    frontReady = CreateEventA(NULL, TRUE, FALSE, NULL);
    HANDLE thread = CreateThread(NULL, 0, FrontThread, NULL, 0, NULL);
    WaitForSingleObject(frontReady, 5000);
    Sleep(100);
    if (InFront(game)) {
        std::printf("another window did not come to the front\n");
        return 1;
    }
    const int behind = EmptyPeeksIn(600);
    const RECT clipBehind = CursorClip();
    frontStop = true;
    WaitForSingleObject(thread, 5000);

    // In front: thousands of peeks in 300 ms, as nothing waits (a loop held
    // back would make about ten). Behind: one peek a frame or so, 20 in
    // 600 ms, with room for messages that end a wait early (a spinning loop
    // makes thousands).
    std::printf("empty peeks: %d in 300 ms in front, %d in 600 ms behind another window\n", inFront,
                behind);
    PrintRect("the game's window", area);
    PrintRect("the cursor's clip in front", clipInFront);
    PrintRect("the cursor's clip behind", clipBehind);
    const bool fenced = EqualRect(&clipInFront, &area) != FALSE;
    const bool free = !EqualRect(&clipBehind, &area) &&
                      clipBehind.right - clipBehind.left >= GetSystemMetrics(SM_CXSCREEN) &&
                      clipBehind.bottom - clipBehind.top >= GetSystemMetrics(SM_CYSCREEN);
    std::printf("the cursor is %skept in the window in front, %slet go behind\n",
                fenced ? "" : "NOT ", free ? "" : "NOT ");
    const bool ok = inFront > 100 && behind < 100 && fenced && free;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
