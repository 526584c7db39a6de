/* The C library's calendar clock as the stand-in gives it to the game: the
 * game seeds rand() with time(NULL), so time() asks the device (a recording
 * hands the seed on, a playback hands it back). */
#include <stdint.h>
#include <time.h>

int64_t StandinCalendarSeconds(void);

/* Named by c_library.c, so that this object is linked with rand(). */
const int standinCalendarClock = 1;

time_t time(time_t* out) {
    time_t now = (time_t)StandinCalendarSeconds();
    if (out)
        *out = now;
    return now;
}
