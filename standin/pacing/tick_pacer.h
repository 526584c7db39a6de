// The millisecond clock behind GetTickCount, kind to the processor when a
// game waits for its frame time by reading the clock in a loop.
//
// The third read within one millisecond sleeps until the next millisecond
// begins, so such a loop gives the processor back instead of spinning and
// still sees every millisecond. Two reads (the end of one wait and the start
// of the next frame) never sleep.
//
// Waking every millisecond is not free: on a virtual machine each wake-up
// costs tens of microseconds, a few per cent of a core over a 30 ms frame.
// So the pacer also learns how long the waits between two presented frames
// last. Once it knows the last two, the next wait first sleeps at once
// through all but the last few milliseconds of the shorter of them, then
// goes on a millisecond at a time as before. Every read still returns the
// true time; only a wait more than those few milliseconds shorter than both
// before it ends late, by no more than the difference. A frame without a
// wait (its work took longer than the wait was long), or a wait that was
// over when its first sleep ended, makes the pacer forget them.
//
// Where every wake-up is dear (a page, whose every sleep is a timer and a
// return to the browser), the pacer can instead wake once a frame
// (Wake::AtFrameEnd). It then learns how long a frame lasts from the read
// the frame began with (the last read before its present) to the read that
// ended its wait, and sleeps from the wait's start straight to that end,
// in one sleep. A frame that wanted longer (the game's wait went on after
// it) steps a millisecond at a time as above, and its length is learnt.
#pragma once

#include <chrono>
#include <cstdint>

namespace standin {

class TickPacer {
  public:
    using Micros = std::chrono::microseconds;

    // Where the time comes from and how the pacer sleeps; times are counted
    // from the pacer's start.
    class Clock {
      public:
        virtual ~Clock() = default;
        virtual Micros now() = 0;
        virtual void sleepUntil(Micros when) = 0;
    };

    // The milliseconds of a wait left to step through after the sleep at
    // its start, for frames whose work takes a little longer than before
    // and for sleeps that end late. In the browser a sleep is a timer of the
    // page, which often fires a few milliseconds late when sound or input
    // ran just before it; with the desktop's margin most waits there were
    // over when their first sleep ended, so the pacer kept forgetting and
    // stepping whole waits a millisecond at a time.
    static constexpr uint64_t kMargin = 3;
    static constexpr uint64_t kBrowserMargin = 5;

    enum class Wake { Stepped, AtFrameEnd };

    explicit TickPacer(Clock& clock, uint64_t margin = kMargin, Wake wake = Wake::Stepped)
        : clock_(clock), margin_(margin), wake_(wake) {}

    // Milliseconds since the start; may sleep (see above).
    uint64_t read();
    // The clock in milliseconds, without pacing.
    uint64_t millisecondsNow() const;

    // A frame was presented: the wait under way, if any, is over.
    void presented();

    // Whether a wait is under way: reads have slept since the last present.
    bool waiting() const { return waiting_; }

  private:
    // The millisecond a wait that began at `now` sleeps to at once, or `now`
    // for none.
    uint64_t firstWake(uint64_t now) const;

    Clock& clock_;
    uint64_t margin_;
    Wake wake_;
    uint64_t lastTick_ = ~uint64_t(0);
    int readsThisTick_ = 0;
    bool waiting_ = false;   // reads have slept since the last present
    uint64_t waitStart_ = 0; // the millisecond the wait under way began
    uint64_t lastWake_ = 0;  // the millisecond its last sleep ended
    bool predicted_ = false; // its first sleep went through most of it at once
    int sleepsThisWait_ = 0;
    uint64_t lengths_[2] = {}; // the last two waits' lengths in milliseconds
    int lengthsKnown_ = 0;
    // Wake::AtFrameEnd: the last two reads, the current frame's first read,
    // and the last two frames' lengths from it to the end of their waits.
    uint64_t lastRead_ = 0, readBefore_ = 0;
    bool frameStarted_ = false;
    uint64_t frameStart_ = 0;
    uint64_t frames_[2] = {};
    int framesKnown_ = 0;
};

} // namespace standin
