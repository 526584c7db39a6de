#include "tick_pacer.h"

#include <algorithm>

namespace standin {

uint64_t TickPacer::millisecondsNow() const {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(clock_.now()).count());
}

uint64_t TickPacer::read() {
    uint64_t now = millisecondsNow();
    if (now == lastTick_ && ++readsThisTick_ >= 3) {
        uint64_t wake = now + 1;
        if (!waiting_) {
            // A wait begins: all but the last few milliseconds of the
            // shorter of the last two are slept through at once.
            waiting_ = true;
            waitStart_ = now;
            predicted_ = false;
            if (lengthsKnown_ == 2) {
                const uint64_t shorter = std::min(lengths_[0], lengths_[1]);
                if (shorter > margin_ + 1) {
                    wake = now + shorter - margin_;
                    predicted_ = true;
                }
            }
            sleepsThisWait_ = 0;
        }
        ++sleepsThisWait_;
        clock_.sleepUntil(std::chrono::duration_cast<Micros>(std::chrono::milliseconds(wake)));
        now = millisecondsNow();
        lastWake_ = now;
    }
    if (now != lastTick_) {
        lastTick_ = now;
        readsThisTick_ = 1;
    }
    return now;
}

void TickPacer::presented() {
    if (!waiting_) {
        lengthsKnown_ = 0; // a frame with no wait: the rhythm is broken
        return;
    }
    waiting_ = false;
    if (predicted_ && sleepsThisWait_ == 1) {
        // The wait was over when its first sleep ended: it may have been
        // shorter than that sleep, so its length is not known.
        lengthsKnown_ = 0;
        return;
    }
    lengths_[1] = lengths_[0];
    lengths_[0] = lastWake_ - waitStart_;
    lengthsKnown_ = std::min(lengthsKnown_ + 1, 2);
}

} // namespace standin
