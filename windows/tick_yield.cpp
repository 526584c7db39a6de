// The Windows build's pacing below the game.
//
// GetTickCount: the game waits out each play frame by reading the clock in a
// loop. The reads go through the same pacer as the SDL device's clock
// (standin/pacing/tick_pacer.h): the third read within a millisecond
// sleeps, and once the pacer knows the last two waits it sleeps through most
// of the next at once. Every read returns the true time (GetTickCount's own
// count at the start plus the milliseconds since, by the performance
// counter). The pacer learns a wait's end from the frame's work: a read
// that comes two or more milliseconds after the previous read returned,
// while a wait is under way, starts a new frame (on Windows no call of ours
// sees the flip). The system timer runs at 1 ms for the program's life, so
// that short sleeps last about as long as asked.
//
// PeekMessage: while the game's window is in the background, a call that
// comes less than one frame (30 ms) after a call that found no message, with
// no call between them that found one, first waits for a message, up to
// the end of that frame. The menus, the instructions and
// the credits flip without a frame wait of their own, and their flips fail
// at once while another program has the display: without this they would
// loop as fast as the processor goes. Play is untouched: its passes are at
// least 30 ms apart already, and a pass that handled a message is followed
// at once by the next.
//
// The cursor: the game hides it and reads the mouse's motion, so on a
// second monitor the hidden cursor would drift off the game's screen, where
// a click goes to another program and takes the display from the game.
// While the game's window is in front, the cursor is kept inside it (looked
// at on PeekMessage, at most once a frame); it is let go when another
// program's window comes in front and when the game ends.
#include "tick_yield.h"

#include <mmsystem.h>

#include "standin/pacing/tick_pacer.h"
#include "state/world.h"

#undef GetTickCount
#undef PeekMessage

namespace {

struct OneMillisecondTimer {
    OneMillisecondTimer() { timeBeginPeriod(1); }
    ~OneMillisecondTimer() { timeEndPeriod(1); }
};
OneMillisecondTimer timer;

// The performance counter as the pacer's clock, counted from its start.
class PerformanceClock : public standin::TickPacer::Clock {
  public:
    PerformanceClock() {
        QueryPerformanceFrequency(&frequency_);
        QueryPerformanceCounter(&start_);
    }
    standin::TickPacer::Micros now() override {
        LARGE_INTEGER count;
        QueryPerformanceCounter(&count);
        const long long ticks = count.QuadPart - start_.QuadPart;
        // Whole seconds and the rest apart, so that the product cannot overflow.
        const long long seconds = ticks / frequency_.QuadPart;
        const long long rest = ticks % frequency_.QuadPart;
        return standin::TickPacer::Micros(seconds * 1000000 + rest * 1000000 / frequency_.QuadPart);
    }
    void sleepUntil(standin::TickPacer::Micros when) override {
        const long long left = (when - now()).count();
        if (left > 0)
            Sleep(static_cast<DWORD>((left + 999) / 1000));
    }

  private:
    LARGE_INTEGER frequency_;
    LARGE_INTEGER start_;
};

PerformanceClock performanceClock;
standin::TickPacer pacer(performanceClock);
const DWORD tickAtStart = GetTickCount();
standin::TickPacer::Micros lastReturn(-1);

constexpr standin::TickPacer::Micros kFrameWork(2000); // a gap that is the frame's work
constexpr DWORD kFrame = playFrameMilliseconds;        // the game's frame

DWORD lastEmptyPeek = 0;  // when a call last found no message
bool peekedEmpty = false; // the last call found none

// Whether another program's window is in front of the game's.
bool InBackground() {
    HWND front = GetForegroundWindow();
    return front == NULL || GetWindowThreadProcessId(front, NULL) != GetCurrentThreadId();
}

// Keeps the cursor inside the window of this thread that is in front.
class CursorFence {
  public:
    CursorFence() = default;
    ~CursorFence() { release(); }
    CursorFence(const CursorFence&) = delete;
    CursorFence& operator=(const CursorFence&) = delete;

    void update(DWORD now) {
        if (looked_ && now - lastLook_ < kFrame)
            return;
        looked_ = true;
        lastLook_ = now;
        RECT area;
        if (!GameArea(&area)) {
            release();
            return;
        }
        RECT clip;
        if (fenced_ && GetClipCursor(&clip) && EqualRect(&clip, &area))
            return;
        fenced_ = ClipCursor(&area) != FALSE;
    }

    void release() {
        if (fenced_)
            ClipCursor(NULL);
        fenced_ = false;
    }

  private:
    // The client area, on the screen, of the window in front when it is one
    // of this thread's and shown.
    static bool GameArea(RECT* area) {
        HWND front = GetForegroundWindow();
        if (front == NULL || GetWindowThreadProcessId(front, NULL) != GetCurrentThreadId() ||
            IsIconic(front) || !GetClientRect(front, area) || IsRectEmpty(area))
            return false;
        MapWindowPoints(front, NULL, reinterpret_cast<POINT*>(area), 2);
        return true;
    }

    bool fenced_ = false;
    bool looked_ = false;
    DWORD lastLook_ = 0;
};
CursorFence cursorFence;

} // namespace

DWORD KastellonGetTickCount() {
    if (pacer.waiting() && lastReturn.count() >= 0 &&
        performanceClock.now() - lastReturn >= kFrameWork)
        pacer.presented();
    const DWORD now = tickAtStart + static_cast<DWORD>(pacer.read());
    lastReturn = performanceClock.now();
    return now;
}

BOOL KastellonPeekMessage(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    cursorFence.update(GetTickCount());
    if (peekedEmpty && InBackground()) {
        const DWORD since = GetTickCount() - lastEmptyPeek;
        if (since < kFrame && !PeekMessageA(msg, window, filterMin, filterMax, PM_NOREMOVE))
            MsgWaitForMultipleObjects(0, NULL, FALSE, kFrame - since, QS_ALLINPUT);
    }
    const BOOL found = PeekMessageA(msg, window, filterMin, filterMax, remove);
    peekedEmpty = !found;
    if (!found)
        lastEmptyPeek = GetTickCount();
    return found;
}
