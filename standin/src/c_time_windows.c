/* The C library's calendar clock as the stand-in gives it to the game on
 * Windows: the game seeds rand() with time(NULL), so the clock must ask the
 * device (a recording hands the seed on, a playback hands it back).
 *
 * MinGW-w64's time() is an inline function of <time.h> that calls the C
 * runtime's _time64 through its import pointer, __imp__time64 (the function
 * is declared dllimport). Defining time() or _time64 here would compile and
 * leave the game reading the system's clock; the import pointer itself is
 * what every caller goes through, so it is the one defined here, and the
 * runtime's own entry is never linked. */
#include <stdint.h>
#include <time.h>

int64_t StandinCalendarSeconds(void);

/* Named by c_library.c, so that this object is linked with rand(). */
const int standinCalendarClock = 1;

static __time64_t StandinTime64(__time64_t* out) {
    __time64_t now = (__time64_t)StandinCalendarSeconds();
    if (out)
        *out = now;
    return now;
}

__time64_t (*__imp__time64)(__time64_t*) = StandinTime64;
