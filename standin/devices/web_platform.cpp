// What the SDL device needs in the browser besides SDL itself: waits that
// hand control back to the page.
//
// The game waits in loops of its own (the frame clock, the menus, the
// credits), and the device sleeps inside them through the C++ library's
// sleep_until, which ends in nanosleep. In the browser a sleeping program
// must return to the page, or nothing is drawn, no event arrives and the
// tab hangs. The program is built with ASYNCIFY, so emscripten_sleep can
// unwind the stack to the browser's event loop and rewind it when the time is
// up; this definition of nanosleep takes the place of the C library's (which
// spins) so that every sleep of the stand-in does that.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cerrno>
#include <ctime>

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
    emscripten_sleep(whole);
    if (left)
        left->tv_sec = 0, left->tv_nsec = 0;
    return 0;
}

#endif
