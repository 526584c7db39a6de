/* The C library's random numbers as the stand-in gives them to the game.
 * The game seeds rand() with time(NULL) once at start-up (the calendar clock
 * of c_time.c, or of c_time_windows.c on Windows) and draws the crate's
 * places from it, so both must come from below the game for a demo to play
 * back. rand() is one generator on every platform the stand-in runs on. It
 * is the sequence of the GNU C library's rand(), so games on Linux stay as
 * they were, and a browser or Windows build (whose C libraries draw other
 * sequences) drops the crate where the Linux one does. */
#include <stdint.h>
#include <stdlib.h>

/* Defined beside the calendar clock (c_time.c, c_time_windows.c). Naming it
 * here links that clock wherever rand() is linked: from a static library an
 * object is taken only for a name nothing else defines, and a sanitizer's
 * runtime, which defines time() itself, would otherwise leave ours out and
 * seed the game from the system's clock. */
extern const int standinCalendarClock;
const int* const standinCalendarClockLinked = &standinCalendarClock;

/* An additive feedback generator over 31 words, r[i] = r[i-31] + r[i-3],
 * seeded through the Park-Miller generator and run 310 steps before its
 * first result, as glibc's TYPE_3 random() is. */
enum { kWords = 31, kSeparation = 3 };
static int32_t words[kWords];
static int front = kSeparation, rear = 0;
static int seeded = 0;

static int32_t Step(void) {
    uint32_t value = (uint32_t)words[front] + (uint32_t)words[rear];
    words[front] = (int32_t)value;
    front = (front + 1) % kWords;
    rear = (rear + 1) % kWords;
    return (int32_t)(value >> 1);
}

void srand(unsigned int seed) {
    int32_t word;
    int i;
    if (seed == 0)
        seed = 1;
    words[0] = (int32_t)seed;
    word = (int32_t)seed;
    for (i = 1; i < kWords; ++i) {
        /* 16807 * word % 2147483647 without overflowing 31 bits */
        int32_t hi = word / 127773;
        int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += 2147483647;
        words[i] = word;
    }
    front = kSeparation;
    rear = 0;
    for (i = 0; i < kWords * 10; ++i)
        Step();
    seeded = 1;
}

int rand(void) {
    /* Unseeded, rand() draws as if seeded with 1. */
    if (!seeded)
        srand(1);
    return Step();
}
