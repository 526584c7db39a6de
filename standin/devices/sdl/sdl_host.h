// What the SDL device does differently on a desktop and in a browser page,
// one function (or class) for each difference. The build picks the part:
// desktop_host.cpp for a desktop, web_host.cpp under Emscripten; the
// device's other parts are the same for both.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace standin::host {

// The window that shows the picture of width x height. On a desktop a
// borderless window covering the desktop (`desktopWidth` x `desktopHeight`),
// or an ordinary window of the picture's size when `windowed`;
// `fullscreenLater` tells whether full screen is to be asked for once the
// first frame is shown. In a page the canvas, at the picture's size: the
// page scales it and goes full screen itself (a browser allows that only on
// a click or key of the player's).
SDL_Window* CreateGameWindow(int width, int height, int desktopWidth, int desktopHeight,
                             bool windowed, bool* fullscreenLater);

// Shows one RGB565 frame (pitch in pixels) by the host's own way, where it
// has one that beats SDL's (the page's canvas); `unchanged` tells whether
// the frame equals the one shown before. False when the frame is left to
// SDL (always on a desktop).
bool PresentDirect(const uint16_t* pixels, int pitch, int width, int height, bool* unchanged);

// True while the host hides the picture by itself (a page's tab in the
// background); a desktop's window says so through its own events.
bool PictureHidden();

// True when the host's first way of pointing is a finger (a page on a phone
// or a tablet): the screens' words start with touch.
bool StartsWithTouch();

// Returns once input has arrived (a key, the mouse, a finger, the focus, the
// window or tab shown or hidden, a controller plugged in or out, a close
// request), with no timer meanwhile where nothing needs one: an idle screen
// has nothing to do until then (the sound plays on by itself). In a page,
// the page runs meanwhile. The input stays queued.
// A controller tells of nothing by itself: while one is open
// (`controllersOpen`, in a pause) the wait ends every few milliseconds for
// the device to read it. A desktop learns of one plugged in only by looking
// (SDL's joystick detection), so without one its wait ends every few
// seconds for the device to look; a page is told by the browser's
// gamepadconnected event, and waits with no timer.
void WaitForInput(bool controllersOpen);

// Whether SDL gives the mouse's motion in the picture's pixels already (a
// page's: the canvas's size against its size on the page); on a desktop it
// comes in the window's pixels, and the device converts it.
bool MotionInPicturePixels();

// SDL's relative mouse mode was switched on. In a page SDL then asks for the
// pointer lock at the player's next key or click, and a browser refuses
// such a request right after the player released the lock (Escape, Alt+Tab),
// which the page takes for a lock refused for good. The page asks for the
// lock itself, on clicks alone, so SDL's request is withdrawn there. Nothing
// on a desktop.
void MouseGrabbed();

// The game shows another screen (GameScreenName in game_reads.h: "title",
// "instructions", "credits", "play"). A page tells a visitor with a gamepad
// how to go on from it. Nothing on a desktop.
void ScreenShown(const char* screen);

// While the program loads its files: a page runs now and then (after every
// 8 ms of loading), so that it answers and draws meanwhile. Nothing on a
// desktop.
void LetPageRun();

// How early the tick pacer wakes before a frame is due (milliseconds): a
// page's timers fire later than a desktop's sleeps end.
uint64_t PacerMargin();
// Whether the frame clock wakes once a frame (TickPacer::Wake::AtFrameEnd)
// and play waits for no vertical blank of our own before it: in a page,
// where every wake-up is a timer and a return to the browser, and a canvas
// never tears. A desktop steps through the end of each wait and keeps the
// blank.
bool WakesOncePerFrame();

// Before the sound output opens at `rate`: a page makes its sound output run
// at that rate where the browser can (the browser then resamples on its own
// audio thread, and the game's sounds, recorded at that rate, need no
// conversion). Nothing on a desktop.
void PrepareSoundOutput(int rate);
// Whether the sound output may be made now: a page's only after the
// visitor's first click, tap or key (before it the browser would hold the
// sound, and making the output is a long task); a desktop's always.
bool SoundMayStart();
// What SDL may change of the sound output asked for (SDL_AUDIO_ALLOW_*).
int SoundChangesAllowed();
// After a second of silence: the host's sound output suspended where that
// saves work (a page's); false when nothing was suspended.
bool RestSound();
// The suspended sound output running again.
void WakeSound();

// Silences standard error for a scope: the sound libraries under SDL
// (alsa-lib above all) print several lines of their own when no sound
// device can be opened, where the player should read one line of ours. A
// page has no such libraries, and its console is the page's: nothing done.
class QuietStderr {
  public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

} // namespace standin::host
