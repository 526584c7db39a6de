// The SDL device's desktop part (sdl_host.h): an ordinary window, SDL's own
// waits, and the sound libraries' complaints kept off standard error.
#include "sdl_host.h"

#include "standin/pacing/tick_pacer.h"
#include "window_icon.h"

#include <standin/host_system.h>

namespace standin::host {

SDL_Window* CreateGameWindow(int width, int height, int desktopWidth, int desktopHeight,
                             bool windowed, bool* fullscreenLater) {
    // A borderless window covering the desktop, and full screen where a window
    // manager understands that: without one (a bare X server) the window
    // still covers the screen. Started windowed, an ordinary window of the
    // picture's size in the middle of the desktop.
    SDL_Window* window =
        windowed ? SDL_CreateWindow("Kastellon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, SDL_WINDOW_ALLOW_HIGHDPI)
                 : SDL_CreateWindow("Kastellon", 0, 0, desktopWidth, desktopHeight,
                                    SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window)
        SetWindowIcon(window);
    // Full screen is asked for once the first frame is shown: SDL then waits
    // up to 100 ms to see whether a window manager obliges, and the title
    // need not wait for that.
    *fullscreenLater = !windowed;
    return window;
}

bool PresentDirect(const uint16_t*, int, int, int, bool*) {
    return false;
}

bool PictureHidden() {
    return false;
}

bool StartsWithTouch() {
    return false;
}

void WaitForInput(bool controllersOpen) {
    // How often an open controller is read while the game waits (a pause:
    // the pad's pause button ends it), and how long a wait without one
    // lasts at most before the device looks for one plugged in meanwhile:
    // a player with only a pad has no other way to wake an idle screen.
    // That look is the only wake-up of an idle screen without input (SDL's
    // own joystick updates, which woke its wait as often, are off).
    constexpr int kReadControllersMs = 10;
    constexpr int kLookForControllersMs = 3000;
    // Without an event to fill in, SDL leaves the event queued for the
    // device's next pump.
    SDL_WaitEventTimeout(nullptr, controllersOpen ? kReadControllersMs : kLookForControllersMs);
}

bool MotionInPicturePixels() {
    return false;
}

void MouseGrabbed() {}

void ScreenShown(const char*) {}

void LetPageRun() {}

uint64_t PacerMargin() {
    return TickPacer::kMargin;
}

bool WakesOncePerFrame() {
    return false;
}

void PrepareSoundOutput(int) {}

bool SoundMayStart() {
    return true;
}

int SoundChangesAllowed() {
    return 0;
}

bool RestSound() {
    // The sound server takes silence at no cost worth a suspension.
    return false;
}

void WakeSound() {}

QuietStderr::QuietStderr() : saved_(SilenceStandardError()) {}

QuietStderr::~QuietStderr() {
    RestoreStandardError(saved_);
}

} // namespace standin::host
