#include "sdl_clock.h"

#include <SDL.h>

#include <thread>

namespace standin {

TickPacer::Micros SdlClock::SteadyClock::now() {
    return std::chrono::duration_cast<TickPacer::Micros>(Steady::now() - start);
}

void SdlClock::SteadyClock::sleepUntil(TickPacer::Micros when) {
    std::this_thread::sleep_until(start + when);
}

void SdlClock::waitSixtieth() {
    // The first wait, and one that comes more than a whole period late,
    // start the count of blanks afresh from now.
    const auto period = std::chrono::microseconds(1000000 / 60);
    const Steady::time_point now = Steady::now();
    if (nextBlank_ == Steady::time_point{} || now > nextBlank_ + period) {
        nextBlank_ = now + period;
        return;
    }
    std::this_thread::sleep_until(nextBlank_);
    nextBlank_ += period;
}

void SdlClock::sleepMilliseconds(uint32_t ms) {
    SDL_Delay(ms);
}

} // namespace standin
