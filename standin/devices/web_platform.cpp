// What the SDL device needs in the browser besides SDL itself: waits that
// hand control back to the page, and frames put onto the canvas directly.
//
// The game waits in loops of its own (the frame clock, the menus, the
// credits), and the device sleeps inside them through the C++ library's
// sleep_until, which ends in nanosleep. In the browser a sleeping program
// must return to the page, or nothing is drawn, no event arrives and the
// tab hangs. The program is built with ASYNCIFY, so a sleep can unwind the
// stack to the browser's event loop and rewind it when the time is up; this
// definition of nanosleep takes the place of the C library's (which spins)
// so that every sleep of the stand-in does that.
#ifdef __EMSCRIPTEN__

#include "web_platform.h"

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
    if (left)
        left->tv_sec = 0, left->tv_nsec = 0;
    return 0;
}

// The canvas takes 8-bit RGBA. Through SDL (its renderer or the window's
// surface) a frame is converted to 32 bits and then copied and made opaque
// pixel by pixel in script, most of the browser's time per frame; here it is
// widened once (a loop the compiler vectorises) and handed over in one block.
// clang-format off
EM_JS(int, kastellon_put_frame, (const uint8_t* rgba, int width, int height), {
    var canvas = Module['canvas'];
    if (!canvas)
        return 0;
    if (Module['kastellonCanvas'] !== canvas) {
        Module['kastellonContext'] = canvas.getContext('2d');
        Module['kastellonCanvas'] = canvas;
    }
    var context = Module['kastellonContext'];
    if (!context)
        return 0;
    var image = Module['kastellonImage'];
    if (!image || image.width !== width || image.height !== height)
        image = Module['kastellonImage'] = context.createImageData(width, height);
    // One block copy out of the program's memory (an ImageData made over that
    // memory itself is not safe to draw: the memory can grow and move).
    image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    context.putImageData(image, 0, 0);
    return 1;
});

// True while the page's tab is hidden (another tab in front, the window
// minimised), with a canvas to draw on once it shows again.
EM_JS(int, kastellon_page_hidden, (), {
    return Module['canvas'] && typeof document !== 'undefined' && document.hidden ? 1 : 0;
});
// clang-format on

namespace standin {

namespace {

// The last frame written to the canvas, as the game gave it (RGB565). The
// menus present the same picture 60 times a second; a frame equal to the one
// on the canvas is not converted or written again, which keeps an idle menu
// nearly free for the browser.
struct ShownFrame {
    std::vector<uint16_t> pixels;
    int width = 0;
    int height = 0;

    bool equals(const uint16_t* frame, int pitch, int w, int h) const {
        if (w != width || h != height || pixels.empty())
            return false;
        const uint16_t* kept = pixels.data();
        for (int y = 0; y < h; ++y, frame += pitch, kept += w) {
            if (std::memcmp(frame, kept, static_cast<size_t>(w) * sizeof(uint16_t)) != 0)
                return false;
        }
        return true;
    }

    void keep(const uint16_t* frame, int pitch, int w, int h) {
        width = w;
        height = h;
        pixels.resize(static_cast<size_t>(w) * h);
        uint16_t* out = pixels.data();
        for (int y = 0; y < h; ++y, frame += pitch, out += w)
            std::memcpy(out, frame, static_cast<size_t>(w) * sizeof(uint16_t));
    }

    void forget() { pixels.clear(); }
};

ShownFrame shown;

} // namespace

bool PresentToCanvas(const uint16_t* pixels, int pitch, int width, int height) {
    // A hidden tab shows nothing, so nothing is converted or written while
    // the game runs on unseen; the first frame after it is written afresh.
    if (kastellon_page_hidden()) {
        shown.forget();
        return true;
    }
    if (shown.equals(pixels, pitch, width, height))
        return true;
    const uint16_t* source = pixels;
    // The page has one canvas, so one frame buffer serves every present.
    static std::vector<uint32_t> frame;
    frame.resize(static_cast<size_t>(width) * height);
    uint32_t* out = frame.data();
    for (int y = 0; y < height; ++y, pixels += pitch, out += width)
        ExpandToRgbaBytes(pixels, out, width);
    if (!kastellon_put_frame(reinterpret_cast<const uint8_t*>(frame.data()), width, height)) {
        shown.forget();
        return false;
    }
    shown.keep(source, pitch, width, height);
    return true;
}

} // namespace standin

#endif
