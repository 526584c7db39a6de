#include "sdl_clock.h"

#include <SDL.h>

#include <thread>

namespace standin {

TickPacer::Micros SdlClock::SteadyClock::now() {
    return std::chrono::duration_cast<TickPacer::Micros>(time() - start);
}

void SdlClock::SteadyClock::sleepUntil(TickPacer::Micros when) {
    const Steady::duration left = start + when - time();
    if (left > Steady::duration::zero())
        std::this_thread::sleep_for(left);
}

void SdlClock::waitSixtieth() {
    // The first wait, and one that comes more than a whole period late,
    // start the count of blanks afresh from now.
    const auto period = std::chrono::microseconds(1000000 / 60);
    const Steady::time_point now = steadyClock_.time();
    if (nextBlank_ == Steady::time_point{} || now > nextBlank_ + period) {
        nextBlank_ = now + period;
        return;
    }
    std::this_thread::sleep_for(nextBlank_ - now);
    nextBlank_ += period;
}

void SdlClock::sleepMilliseconds(uint32_t ms) {
    SDL_Delay(ms);
}

} // namespace standin
