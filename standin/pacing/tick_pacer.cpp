#include "tick_pacer.h"

#include <algorithm>

namespace standin {

uint64_t TickPacer::millisecondsNow() const {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(clock_.now()).count());
}

uint64_t TickPacer::firstWake(uint64_t now) const {
    if (wake_ == Wake::AtFrameEnd) {
        // Straight to the end of the shorter of the last two frames.
        if (framesKnown_ < 2)
            return now;
        const uint64_t end = frameStart_ + std::min(frames_[0], frames_[1]);
        return end > now + 1 ? end : now;
    }
    // All but the last few milliseconds of the shorter of the last two
    // waits.
    if (lengthsKnown_ < 2)
        return now;
    const uint64_t shorter = std::min(lengths_[0], lengths_[1]);
    return shorter > margin_ + 1 ? now + shorter - margin_ : now;
}

uint64_t TickPacer::read() {
    uint64_t now = millisecondsNow();
    if (now == lastTick_ && ++readsThisTick_ >= 3) {
        uint64_t wake = now + 1;
        if (!waiting_) {
            // A wait begins: most of it, as far as the rhythm tells, is
            // slept through at once.
            waiting_ = true;
            waitStart_ = now;
            const uint64_t first = firstWake(now);
            predicted_ = first != now;
            if (predicted_)
                wake = first;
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
    readBefore_ = lastRead_;
    lastRead_ = now;
    return now;
}

void TickPacer::presented() {
    if (wake_ == Wake::AtFrameEnd) {
        // The reads since the last present: the last frame's wait, ended by
        // the read before the last, and this frame's first read, the last.
        // A wait over when its one sleep ended may have been due earlier
        // (the sleep ended late): its length is not learnt, and the frames
        // known stay as they were.
        const bool overAtFirstWake = predicted_ && sleepsThisWait_ == 1;
        if (!waiting_) {
            framesKnown_ = 0; // a frame with no wait: the rhythm is broken
        } else if (frameStarted_ && readBefore_ >= frameStart_ && !overAtFirstWake) {
            frames_[1] = frames_[0];
            frames_[0] = readBefore_ - frameStart_;
            framesKnown_ = std::min(framesKnown_ + 1, 2);
        }
        frameStart_ = lastRead_;
        frameStarted_ = true;
    }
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
