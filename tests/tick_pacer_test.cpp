// The clock behind GetTickCount against a game loop of the usual kind: read
// the clock at the frame's start, work, present, then read the clock until
// 30 ms have passed. The clock here is simulated, so the loop's timing is
// exact and every sleep is counted.
#include "standin/pacing/tick_pacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using standin::TickPacer;
using Micros = TickPacer::Micros;

class SimulatedClock : public TickPacer::Clock {
  public:
    Micros now() override { return now_; }
    void sleepUntil(Micros when) override {
        ++sleeps;
        // A long sleep may end late, as a page's timer does after other work.
        if (when - now_ > Micros(2000))
            when += lateLongSleeps;
        if (when > now_)
            now_ = when;
    }
    void pass(Micros time) { now_ += time; }
    int sleeps = 0;
    Micros lateLongSleeps{0};

  private:
    Micros now_{0};
};

struct Frame {
    uint64_t start = 0;   // what the frame's first read returned
    uint64_t end = 0;     // the read that ended its wait
    uint64_t trueEnd = 0; // the clock's millisecond when the wait ended
    int sleeps = 0;
};

// Runs `frames` frames; `work(n)` is frame n's work before its present.
// Long sleeps end `late`; the pacer steps through `margin` milliseconds.
std::vector<Frame> RunLoop(int frames, const std::function<Micros(int)>& work,
                           Micros late = Micros(0), uint64_t margin = TickPacer::kMargin,
                           TickPacer::Wake wake = TickPacer::Wake::Stepped) {
    SimulatedClock clock;
    clock.lateLongSleeps = late;
    TickPacer pacer(clock, margin, wake);
    std::vector<Frame> result;
    for (int n = 0; n < frames; ++n) {
        Frame frame;
        const int sleepsBefore = clock.sleeps;
        frame.start = pacer.read();
        clock.pass(work(n));
        pacer.presented();
        uint64_t read = 0;
        while ((read = pacer.read()) - frame.start < 30)
            clock.pass(Micros(2)); // the loop's own few instructions
        frame.end = read;
        frame.trueEnd = uint64_t(clock.now().count() / 1000);
        frame.sleeps = clock.sleeps - sleepsBefore;
        result.push_back(frame);
    }
    return result;
}

TEST(TickPacer, SteadyFramesEndOnTimeWithFewSleeps) {
    struct Case {
        const char* name;
        std::function<Micros(int)> work;
    } cases[] = {
        {"2 ms of work", [](int) { return Micros(2000); }},
        {"0.3 ms of work", [](int) { return Micros(300); }},
        {"1 ms and 3 ms by turns", [](int n) { return Micros(n % 2 ? 3000 : 1000); }},
        {"between 1 and 2.5 ms", [](int n) { return Micros(1000 + (n * 377) % 1500); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Frame> frames = RunLoop(200, c.work);
        for (size_t n = 0; n < frames.size(); ++n) {
            SCOPED_TRACE(n);
            // Every wait ends in the very millisecond it is due, and the
            // reads tell the truth.
            EXPECT_EQ(frames[n].end, frames[n].start + 30);
            EXPECT_EQ(frames[n].trueEnd, frames[n].end);
            if (n > 0) {
                EXPECT_EQ(frames[n].start, frames[n - 1].end);
            }
            // Once the rhythm is known a frame sleeps a few times, not once
            // per millisecond of its wait.
            if (n >= 3) {
                EXPECT_LE(frames[n].sleeps, int(TickPacer::kMargin) + 3);
            }
        }
        // The first frames, before the rhythm is known, sleep every
        // millisecond.
        EXPECT_GE(frames[0].sleeps, 25);
    }
}

TEST(TickPacer, WakingAtTheFrameEndSleepsOnceAFrame) {
    struct Case {
        const char* name;
        std::function<Micros(int)> work;
        Micros late; // how late each long sleep ends
    } cases[] = {
        {"2 ms of work", [](int) { return Micros(2000); }, Micros(0)},
        {"between 1 and 9 ms", [](int n) { return Micros(1000 + (n * 1377) % 8000); }, Micros(0)},
        {"1 ms and 3 ms by turns, sleeps 2.5 ms late",
         [](int n) { return Micros(n % 2 ? 3000 : 1000); }, Micros(2500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Frame> frames =
            RunLoop(200, c.work, c.late, TickPacer::kBrowserMargin, TickPacer::Wake::AtFrameEnd);
        const uint64_t lateMs = uint64_t(c.late.count() + 999) / 1000;
        for (size_t n = 0; n < frames.size(); ++n) {
            SCOPED_TRACE(n);
            // On time, or late by no more than one sleep's lateness, and
            // never later and later (a late wake is not learnt).
            EXPECT_GE(frames[n].end, frames[n].start + 30);
            EXPECT_LE(frames[n].end, frames[n].start + 30 + lateMs);
            if (n >= 3) {
                EXPECT_EQ(frames[n].sleeps, 1);
            }
        }
    }
}

TEST(TickPacer, WakingAtTheFrameEndRelearnsALongerFrame) {
    // The game's frame wait grows from 30 to 40 ms at frame 50: that frame
    // wakes at the old end, steps on to the new one, and from the next but
    // one frame on wakes once again.
    SimulatedClock clock;
    TickPacer pacer(clock, TickPacer::kBrowserMargin, TickPacer::Wake::AtFrameEnd);
    for (int n = 0; n < 60; ++n) {
        const uint64_t length = n < 50 ? 30 : 40;
        const int sleepsBefore = clock.sleeps;
        const uint64_t start = pacer.read();
        clock.pass(Micros(1500));
        pacer.presented();
        uint64_t read;
        while ((read = pacer.read()) - start < length)
            clock.pass(Micros(2));
        EXPECT_EQ(read, start + length) << "frame " << n;
        if (n >= 53) {
            EXPECT_EQ(clock.sleeps - sleepsBefore, 1) << "frame " << n;
        }
    }
}

TEST(TickPacer, TheBrowsersMarginKeepsTheRhythmWhenLongSleepsEndLate) {
    // Every long sleep ends 3.5 ms late. The browser's margin covers that:
    // waits still end on time and sleep a few times each, where the
    // desktop's margin has most of them over at their first sleep and the
    // pacer forgetting the rhythm again and again.
    const Micros late(3500);
    auto work = [](int) { return Micros(2000); };
    std::vector<Frame> browser = RunLoop(200, work, late, TickPacer::kBrowserMargin);
    std::vector<Frame> desktop = RunLoop(200, work, late, TickPacer::kMargin);
    int browserSleeps = 0, desktopSleeps = 0;
    for (size_t n = 0; n < browser.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(browser[n].end, browser[n].start + 30);
        if (n >= 3) {
            EXPECT_LE(browser[n].sleeps, int(TickPacer::kBrowserMargin) + 3);
        }
        browserSleeps += browser[n].sleeps;
        desktopSleeps += desktop[n].sleeps;
    }
    EXPECT_LT(browserSleeps * 2, desktopSleeps);
}

TEST(TickPacer, AWaitMuchShorterThanTheOnesBeforeEndsLateOnceByNoMoreThanItShrank) {
    // From frame 50 on each frame works 12 ms instead of 1: the first such
    // wait is 8 ms shorter than predicted, so it ends late by what the
    // margin does not cover; after that the pacer steps again and relearns.
    std::vector<Frame> frames = RunLoop(100, [](int n) { return Micros(n < 50 ? 1000 : 12000); });
    const uint64_t shrink = 11;
    EXPECT_LE(frames[50].end - frames[50].start, 30 + shrink - TickPacer::kMargin);
    EXPECT_GT(frames[50].end - frames[50].start, 30u);
    for (size_t n = 0; n < frames.size(); ++n) {
        if (n != 50) {
            EXPECT_EQ(frames[n].end, frames[n].start + 30) << "frame " << n;
        }
    }
    EXPECT_LE(frames[99].sleeps, int(TickPacer::kMargin) + 3);
}

TEST(TickPacer, AFrameWithoutAWaitForgetsTheRhythm) {
    // Frame 20 works 40 ms (no wait at all); frame 21 works 25 ms. Without
    // forgetting, frame 21 would sleep through its short wait.
    std::vector<Frame> frames = RunLoop(30, [](int n) {
        return Micros(n == 20 ? 40000 : n == 21 ? 25000 : 1000);
    });
    EXPECT_EQ(frames[20].end - frames[20].start, 40u);
    EXPECT_EQ(frames[21].end, frames[21].start + 30);
}

TEST(TickPacer, ReadsWithoutPresentsStepEveryMillisecond) {
    // A wait that is not between frames (no present) is never predicted.
    SimulatedClock clock;
    TickPacer pacer(clock);
    for (int wait = 0; wait < 5; ++wait) {
        const uint64_t start = pacer.read();
        const int sleepsBefore = clock.sleeps;
        while (pacer.read() - start < 20)
            clock.pass(Micros(2));
        EXPECT_GE(clock.sleeps - sleepsBefore, 19);
    }
    // Two reads in one millisecond never sleep.
    const int sleepsBefore = clock.sleeps;
    clock.pass(Micros(1000));
    pacer.read();
    pacer.read();
    EXPECT_EQ(clock.sleeps, sleepsBefore);
}

} // namespace
