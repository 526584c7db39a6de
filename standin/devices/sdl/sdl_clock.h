// The SDL device's clock: the milliseconds behind GetTickCount, paced by
// TickPacer so that a game reading it in a loop sleeps, a steady 60 Hz for
// waits on the vertical blank where presenting does not wait for the
// display, and plain sleeps.
#pragma once

#include "sdl_host.h"
#include "standin/pacing/tick_pacer.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace standin {

class SdlClock {
  public:
    using Steady = std::chrono::steady_clock;
    // Where the clock reads the time: the steady clock, or a test's own. Its
    // waits sleep for as long as the time read says is left.
    using TimeSource = std::function<Steady::time_point()>;

    explicit SdlClock(TimeSource time = Steady::now) : steadyClock_(std::move(time)) {}

    uint32_t ticks() { return static_cast<uint32_t>(pacer_.read()); }
    // The same clock read without pacing: the time input events are stamped on.
    uint32_t now() const { return static_cast<uint32_t>(pacer_.millisecondsNow()); }
    // A frame was shown: the game's wait for its frame time, if any, is over.
    void presented() { pacer_.presented(); }
    // Sleeps until the next blank of a 60 Hz of our own.
    void waitSixtieth();
    void sleepMilliseconds(uint32_t ms);
    // While the player has paused the game its clock stands still: from
    // standStill() to goOn() no millisecond passes for the game.
    void standStill() { stoppedAt_ = steadyClock_.time(); }
    void goOn() {
        const Steady::duration stood = steadyClock_.time() - stoppedAt_;
        steadyClock_.start += stood;
        stoodStill_ += stood;
    }
    // The milliseconds it has stood still so far.
    uint64_t stoodStillMilliseconds() const {
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(stoodStill_).count());
    }

  private:
    struct SteadyClock : TickPacer::Clock {
        explicit SteadyClock(TimeSource source) : time(std::move(source)), start(time()) {}
        TimeSource time;
        Steady::time_point start;
        TickPacer::Micros now() override;
        void sleepUntil(TickPacer::Micros when) override;
    };

    SteadyClock steadyClock_;
    TickPacer pacer_{steadyClock_, host::PacerMargin(),
                     host::WakesOncePerFrame() ? TickPacer::Wake::AtFrameEnd
                                               : TickPacer::Wake::Stepped};
    Steady::time_point nextBlank_{};
    Steady::time_point stoppedAt_{};
    Steady::duration stoodStill_{};
};

} // namespace standin
