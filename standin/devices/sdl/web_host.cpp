// The SDL device's browser part (sdl_host.h), built under Emscripten in
// place of desktop_host.cpp: waits that hand control back to the page,
// frames put onto the canvas directly, the canvas as the window, and the
// page's sound output suspended while it is silent.
//
// The game waits in loops of its own (the frame clock, the menus, the
// credits), and the device sleeps inside them through the C++ library's
// sleep_until, which ends in nanosleep. In the browser a sleeping program
// must return to the page, or nothing is drawn, no event arrives and the
// tab hangs. The program is built with ASYNCIFY, so a sleep can unwind the
// stack to the browser's event loop and rewind it when the time is up; this
// definition of nanosleep takes the place of the C library's (which spins)
// so that every sleep of the stand-in does that.
#include "sdl_host.h"

#include "standin/pacing/tick_pacer.h"

#include <standin/changed_rows.h>
#include <standin/pixel_convert.h>

#include <emscripten.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

// Sleeps through the browser's event loop. A timer set from a timer's own
// callback, as every wait after the first would be, is held back to at least
// 4 ms by the browser; that stretched the game's 30 ms frames to about 32.
// Set from a message instead (one hop through a MessageChannel), the timer
// keeps its millisecond. A tab in the background still has its timers slowed.
// clang-format off
EM_JS(void, kastellon_sleep, (unsigned int ms), {
    Asyncify.handleSleep(function (wakeUp) {
        var channel = Module['kastellonSleepChannel'];
        if (!channel) {
            channel = Module['kastellonSleepChannel'] = new MessageChannel();
            channel.port1.onmessage = function () {
                var wait = channel.wait;
                channel.wait = null;
                safeSetTimeout(wait.wakeUp, wait.ms); // as emscripten_sleep wakes
            };
        }
        channel.wait = { wakeUp: wakeUp, ms: ms };
        channel.port2.postMessage(0);
    });
});
// clang-format on

namespace {

// When the page last ran (the program handed control back to the browser):
// at first, when the program started (its first steps count as loading).
double lastPageRun = emscripten_get_now();

void PageRan() {
    lastPageRun = emscripten_get_now();
}

} // namespace

extern "C" int nanosleep(const struct timespec* wanted, struct timespec* left) {
    if (!wanted || wanted->tv_sec < 0 || wanted->tv_nsec < 0 || wanted->tv_nsec >= 1000000000L) {
        errno = EINVAL;
        return -1;
    }
    // Whole milliseconds, rounded up: a wait never ends before it is due.
    double ms = double(wanted->tv_sec) * 1000.0 + double(wanted->tv_nsec) / 1e6;
    unsigned int whole = static_cast<unsigned int>(ms);
    if (whole < ms)
        whole++;
    kastellon_sleep(whole);
    PageRan();
    if (left)
        left->tv_sec = 0, left->tv_nsec = 0;
    return 0;
}

// The canvas's drawing context, made once for the canvas the page gives
// (kastellon_put_frame writes through it). Returns 0 without one.
// clang-format off
EM_JS(int, kastellon_canvas_context, (), {
    var canvas = Module['canvas'];
    if (!canvas)
        return 0;
    if (Module['kastellonCanvas'] !== canvas) {
        Module['kastellonContext'] = canvas.getContext('2d');
        Module['kastellonCanvas'] = canvas;
    }
    return Module['kastellonContext'] ? 1 : 0;
});
// clang-format on

// The canvas takes 8-bit RGBA. Through SDL (its renderer or the window's
// surface) a frame is converted to 32 bits and then copied and made opaque
// pixel by pixel in script, most of the browser's time per frame; here it is
// widened once (a loop the compiler vectorises) and handed over directly.
// Only the rows from `top` on, `rows` of them, are written: the others are
// already on the canvas; a canvas not written before gets the whole frame.
// Returns 0 without a canvas.
// clang-format off
EM_JS(int, kastellon_put_frame, (const uint8_t* rgba, int width, int height, int top, int rows), {
    var canvas = Module['canvas'];
    if (!canvas)
        return 0;
    var fresh = Module['kastellonCanvas'] !== canvas;
    if (fresh)
        kastellon_canvas_context();
    var context = Module['kastellonContext'];
    if (!context)
        return 0;
    // The picture is read where it lies in the program's memory, through a
    // view made for this write alone: memory that grows moves, so a view kept
    // from an earlier write could point at nothing.
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                              width, height);
    if (fresh) {
        top = 0;
        rows = height;
    }
    context.putImageData(image, 0, 0, 0, top, width, rows);
    // The page may show the picture through a canvas of its own (the sharp
    // filter's enlargement): it is told which rows changed.
    if (typeof Module['onKastellonRows'] === 'function')
        Module['onKastellonRows'](top, rows);
    return 1;
});

// Waits until input reaches the page, with no timer, or `ms` at the latest
// when that is not 0. The game is woken after the event's own handlers
// (SDL's among them) have run, one message later, so that the event is in
// SDL's queue when the game reads it.
EM_JS(void, kastellon_wait_for_input, (int ms), {
    Asyncify.handleSleep(function (wakeUp) {
        var kinds = ['keydown', 'keyup', 'mousedown', 'mouseup', 'mousemove', 'wheel',
                     'touchstart', 'touchmove', 'touchend', 'touchcancel', 'pointerlockchange',
                     'fullscreenchange', 'visibilitychange', 'focus', 'blur', 'resize',
                     'gamepadconnected', 'gamepaddisconnected'];
        var began = performance.now();
        // What the page's tests read: when the wait under way began.
        Module['kastellonIdleWaitBegan'] = began;
        var over = false;
        var channel = new MessageChannel();
        var timer = ms > 0 ? setTimeout(function () { finish(false); }, ms) : null;
        function finish(byInput) {
            if (over)
                return;
            over = true;
            if (timer !== null)
                clearTimeout(timer);
            kinds.forEach(function (kind) { window.removeEventListener(kind, onInput, true); });
            // What the page's tests read: how long the game waited, and how
            // often input ended a wait.
            Module['kastellonIdleWaitMs'] = (Module['kastellonIdleWaitMs'] || 0) +
                                            (performance.now() - began);
            Module['kastellonIdleWaitBegan'] = 0;
            if (byInput)
                Module['kastellonIdleWaitsWoken'] = (Module['kastellonIdleWaitsWoken'] || 0) + 1;
            channel.port1.close();
            // Through Emscripten's callback wrapper, as a timer's wake-up
            // goes: a program that ends in this pass then exits properly.
            callUserCallback(wakeUp);
        }
        function onInput() {
            if (!over)
                channel.port2.postMessage(0);
        }
        channel.port1.onmessage = function () { finish(true); };
        kinds.forEach(function (kind) { window.addEventListener(kind, onInput, true); });
    });
});

// True while the page's tab is hidden (another tab in front, the window
// minimised), with a canvas to draw on once it shows again.
EM_JS(int, kastellon_page_hidden, (), {
    return Module['canvas'] && typeof document !== 'undefined' && document.hidden ? 1 : 0;
});

// True when the page's main pointer is a finger (a coarse pointer).
EM_JS(int, kastellon_starts_with_touch, (), {
    return typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches ? 1 : 0;
});

// SDL's pending request for the pointer lock, left to run at the next key
// or click, withdrawn: the page asks for the lock itself.
EM_JS(void, kastellon_withdraw_pointer_lock, (), {
    if (typeof JSEvents !== 'undefined' && JSEvents.removeDeferredCalls &&
        typeof requestPointerLock === 'function')
        JSEvents.removeDeferredCalls(requestPointerLock);
});

// The page learns which screen shows (Module.kastellonScreen, and
// Module.onKastellonScreen called with it).
EM_JS(void, kastellon_screen_shown, (const char* screen), {
    var name = UTF8ToString(screen);
    Module['kastellonScreen'] = name;
    if (typeof Module['onKastellonScreen'] === 'function')
        Module['onKastellonScreen'](name);
});

// The page's sound output made at `rate` before SDL opens it (SDL takes an
// output that is there, and makes one at the browser's own rate, mostly
// 48 kHz, otherwise). At the game's rate the mixer mixes fewer samples and
// the game's sounds need no conversion; the browser resamples on its audio
// thread. A browser that refuses the rate gets its own.
EM_JS(void, kastellon_prepare_sound, (int rate), {
    if (typeof Module['SDL2'] === 'undefined')
        Module['SDL2'] = {};
    var SDL2 = Module['SDL2'];
    if (SDL2.audioContext || typeof AudioContext === 'undefined')
        return;
    try {
        SDL2.audioContext = new AudioContext({ sampleRate: rate });
    } catch (e) {
        return;
    }
    autoResumeAudioContext(SDL2.audioContext);
});

// Whether the visitor has clicked, tapped or pressed a key on the page yet
// (a browser without that record: as if so).
EM_JS(int, kastellon_page_activated, (), {
    return typeof navigator === 'undefined' || !navigator.userActivation ||
           navigator.userActivation.hasBeenActive ? 1 : 0;
});

// The page's sound output suspended (when it runs) and resumed. The page
// reads kastellonSoundResting: an output the game rests is not one the
// browser blocked.
EM_JS(int, kastellon_sound_rest, (), {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!context || context.state !== 'running')
        return 0;
    Module['kastellonSoundResting'] = true;
    context.suspend();
    return 1;
});
EM_JS(void, kastellon_sound_wake, (), {
    Module['kastellonSoundResting'] = false;
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (context && context.state === 'suspended')
        context.resume().catch(function () {});
});
// clang-format on

namespace standin::host {

namespace {

// The frame last presented, as the game gave it (kept by `rows`) and
// widened to the canvas's RGBA. Only the rows of a new frame that differ
// from it are widened and written: an idle menu presents the same picture
// 60 times a second, and in play much of the picture often stays as it was.
struct ShownFrame {
    ChangedRows rows;
    std::vector<uint32_t> rgba;
    bool onCanvas = false; // the canvas shows `rgba`

    void resize(int width, int height) {
        rows.resize(width, height);
        rgba.assign(static_cast<size_t>(width) * height, 0);
        onCanvas = false;
    }
};

ShownFrame shown;

// A frame written whole (the first, or the first after the tab was hidden)
// is widened and written this many rows at a time, the page let run between
// them: the whole 1024 x 768 frame in one piece was a long task of its own
// on a slow phone.
constexpr int kWholeFrameRows = 128;

// Widens and writes a frame whole, a band of rows at a time.
bool PresentWhole(const uint16_t* pixels, int pitch, int width, int height) {
    // The frame stays in place meanwhile: the page's own tasks run no game
    // code, and what was composed before the first band runs apart from it.
    LetPageRun();
    for (int top = 0; top < height; top += kWholeFrameRows) {
        const int bottom = top + kWholeFrameRows < height ? top + kWholeFrameRows : height;
        for (int y = top; y < bottom; ++y) {
            shown.rows.keep(y);
            ExpandToRgbaBytes(pixels + static_cast<size_t>(y) * pitch,
                              shown.rgba.data() + static_cast<size_t>(y) * width, width);
        }
        if (!kastellon_put_frame(reinterpret_cast<const uint8_t*>(shown.rgba.data()), width, height,
                                 top, bottom - top)) {
            shown.onCanvas = false;
            return false;
        }
        LetPageRun();
    }
    shown.onCanvas = true;
    return true;
}

} // namespace

SDL_Window* CreateGameWindow(int width, int height, int, int, bool, bool* fullscreenLater) {
    *fullscreenLater = false;
    // The program's start up to here (the settings, SDL's own start) and the
    // window apart from each other: the first calls of each part of the code
    // compile it, so the start is longer in the page than its work.
    LetPageRun();
    SDL_Window* window = SDL_CreateWindow("Kastellon", 0, 0, width, height, 0);
    if (window) {
        // What the first frame needs besides its pixels, made now, where
        // the page may run after it: the canvas's drawing context and the
        // kept frame (a few megabytes of memory touched for the first time).
        kastellon_canvas_context();
        shown.resize(width, height);
        LetPageRun();
    }
    return window;
}

bool PresentDirect(const uint16_t* pixels, int pitch, int width, int height, bool* unchanged) {
    // A hidden tab shows nothing: nothing is compared, widened or written
    // while the game runs on unseen (nor drawn: see pictureShown), and the
    // first frame after it is written whole. What is shown, nothing, does
    // not change.
    if (kastellon_page_hidden()) {
        shown.onCanvas = false;
        *unchanged = true;
        return true;
    }
    if (shown.rows.width() != width || shown.rows.height() != height)
        shown.resize(width, height);
    const bool whole = !shown.onCanvas;
    *unchanged = !shown.rows.compare(pixels, pitch);
    if (whole)
        return PresentWhole(pixels, pitch, width, height);
    const RowBand band = shown.rows.band();
    for (int y = band.top; y < band.bottom; ++y) {
        if (!shown.rows.changed(y))
            continue;
        shown.rows.keep(y);
        ExpandToRgbaBytes(pixels + static_cast<size_t>(y) * pitch,
                          shown.rgba.data() + static_cast<size_t>(y) * width, width);
    }
    if (band.empty())
        return true;
    if (!kastellon_put_frame(reinterpret_cast<const uint8_t*>(shown.rgba.data()), width, height,
                             band.top, band.bottom - band.top)) {
        shown.onCanvas = false;
        return false;
    }
    shown.onCanvas = true;
    return true;
}

bool PictureHidden() {
    return kastellon_page_hidden() != 0;
}

bool StartsWithTouch() {
    return kastellon_starts_with_touch() != 0;
}

void WaitForInput(bool controllersOpen) {
    // An open pad's buttons and stick reach the page as no event: it is read
    // as often as a frame would read it. Without one, nothing but input
    // ends the wait: SDL learns of a pad plugged in from the browser's
    // gamepadconnected event.
    constexpr int kReadControllersMs = 16;
    kastellon_wait_for_input(controllersOpen ? kReadControllersMs : 0);
    PageRan();
}

bool MotionInPicturePixels() {
    return true;
}

void MouseGrabbed() {
    kastellon_withdraw_pointer_lock();
}

void ScreenShown(const char* screen) {
    kastellon_screen_shown(screen);
}

void LetPageRun() {
    // The page's tasks stay short: the browser counts a task over 50 ms as
    // one that blocks the page.
    const double now = emscripten_get_now();
    // Tests of a slow phone time the page on a fast processor and count
    // every task four times as long: 8 ms stay under the 50 there too.
    if (now - lastPageRun < 8.0)
        return;
    kastellon_sleep(0);
    PageRan();
}

uint64_t PacerMargin() {
    return TickPacer::kBrowserMargin;
}

bool WakesOncePerFrame() {
    return true;
}

void PrepareSoundOutput(int rate) {
    kastellon_prepare_sound(rate);
}

bool SoundMayStart() {
    return kastellon_page_activated() != 0;
}

int SoundChangesAllowed() {
    // The page's sound runs at the rate asked for where the browser allowed
    // it (PrepareSoundOutput), else at its own; mixing at that rate spares
    // converting every block on the page's thread, which took more of it
    // than the mixing.
    return SDL_AUDIO_ALLOW_FREQUENCY_CHANGE;
}

bool RestSound() {
    return kastellon_sound_rest() != 0;
}

void WakeSound() {
    kastellon_sound_wake();
}

QuietStderr::QuietStderr() = default;

QuietStderr::~QuietStderr() {
    (void)saved_; // standard error is never taken away here
}

} // namespace standin::host
