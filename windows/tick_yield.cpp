// The game waits out each play frame by reading GetTickCount in a loop. The
// third read within one millisecond sleeps until the next millisecond
// begins, so the wait gives the processor back instead of spinning, and is
// still over within the millisecond it is due; the values are GetTickCount's
// own. Two reads (the end of one wait and the start of the next frame) never
// sleep. The system timer runs at 1 ms for the program's life, so that a
// sleep of one millisecond lasts about that long.
#include <windows.h>

#include <mmsystem.h>

#undef GetTickCount

namespace {

struct OneMillisecondTimer {
    OneMillisecondTimer() { timeBeginPeriod(1); }
    ~OneMillisecondTimer() { timeEndPeriod(1); }
};
OneMillisecondTimer timer;

DWORD lastTick = 0;
int readsThisTick = 0;

} // namespace

DWORD KastellonGetTickCount() {
    DWORD now = GetTickCount();
    if (now == lastTick && ++readsThisTick >= 3) {
        Sleep(1);
        now = GetTickCount();
    }
    if (now != lastTick) {
        lastTick = now;
        readsThisTick = 1;
    }
    return now;
}
