#include "demo_reads.h"

#include <algorithm>
#include <cstdio>

namespace standin {

namespace {

// The key that stops a playback: Escape, by its DirectInput code (the
// player's own key for the menu, where the bindings move it).
constexpr int kStopKey = 0x01;

} // namespace

// ---- DemoRecorder ----

bool DemoRecorder::finish(const std::string& endState, std::string* error) {
    // A record refused stops the recording there; finish() says why.
    writer_.add(record_);
    record_ = InputRecord();
    return writer_.finish(endState, error);
}

void DemoRecorder::pumpEvents() {
    // A pass begins: the reads so far are the last pass's record. A failed
    // write is kept by the writer and reported when the recording ends.
    writer_.add(record_);
    record_ = InputRecord();
    inner_.pumpEvents();
}

bool DemoRecorder::takeCloseRequest() {
    bool requested = inner_.takeCloseRequest();
    AddRead(record_.closeRequests, requested);
    return requested;
}

bool DemoRecorder::hasFocus() {
    bool focus = inner_.hasFocus();
    AddRead(record_.focus, focus);
    return focus;
}

uint32_t DemoRecorder::focusLosses() {
    uint32_t losses = inner_.focusLosses();
    AddRead(record_.focusLosses, losses);
    return losses;
}

uint32_t DemoRecorder::displayLosses() {
    uint32_t losses = inner_.displayLosses();
    AddRead(record_.displayLosses, losses);
    return losses;
}

void DemoRecorder::readKeyboard(uint8_t keys[256]) {
    inner_.readKeyboard(keys);
    record_.keyboards.push_back(KeysDown(keys));
}

MouseRead DemoRecorder::readMouse() {
    MouseRead read = inner_.readMouse();
    record_.mice.push_back(read);
    return read;
}

uint32_t DemoRecorder::ticks() {
    uint32_t now = inner_.ticks();
    AddRead(record_.tickSteps, now - lastTick_);
    lastTick_ = now;
    return now;
}

// ---- DemoPlayer ----

DemoPlayer::DemoPlayer(ReadsAndClock& inner, const Demo& demo, Pace pace, WallClock wallClock)
    : WrappingReads(inner), demo_(demo), wallClock_(std::move(wallClock)),
      waits_(WaitsOf(pace, PassScreen::Play)), reads_(demo.records) {
    started_ = passStarted_ = gameNow();
    over_ = reads_.over();
}

DemoPlayer::Clock::time_point DemoPlayer::gameNow() const {
    return wallClock_() - std::chrono::milliseconds(inner_.pausedMilliseconds());
}

double DemoPlayer::totalSeconds() const {
    return passes_ > 0 ? std::chrono::duration<double>(gameNow() - started_).count() : 0;
}

std::string DemoPlayer::summary(bool timed, const std::string& stateHash) const {
    char line[256];
    if (stopped_)
        std::snprintf(line, sizeof line, "%s: stopped after %d of %d passes",
                      timed ? "timedemo" : "playback", passes_, recordedPasses());
    else
        std::snprintf(line, sizeof line, "%s: %d of %d passes played",
                      timed ? "timedemo" : "playback", passes_, recordedPasses());
    std::string text = line;
    if (timed) {
        std::vector<double> sorted = passSeconds_;
        std::sort(sorted.begin(), sorted.end());
        // Nearest rank: the smallest time that `share` of the passes do not exceed.
        auto percentile = [&](double share) {
            if (sorted.empty())
                return 0.0;
            size_t rank = size_t(share * double(sorted.size()) + 0.999999);
            return sorted[std::min(sorted.size(), std::max<size_t>(rank, 1)) - 1] * 1000;
        };
        double seconds = totalSeconds();
        std::snprintf(line, sizeof line,
                      " in %.3f s, %.1f passes/s; pass times 50%% %.3f ms, 95%% %.3f ms, 99%% "
                      "%.3f ms",
                      seconds, seconds > 0 ? passes_ / seconds : 0.0, percentile(0.50),
                      percentile(0.95), percentile(0.99));
        text += line;
    }
    text += "; final state " + stateHash;
    // A game that never played a pass (no display, say) ended nowhere: its
    // state says nothing about the demo.
    if (stopped_ || demo_.endState.empty() || passes_ == 0)
        return text;
    if (demo_.endState == stateHash)
        return text + ", ended as recorded";
    return text + ", ended elsewhere: recorded " + demo_.endState + ", now " + stateHash;
}

void DemoPlayer::stop() {
    if (!over_)
        stopped_ = true;
    over_ = true;
}

void DemoPlayer::waitVerticalBlank() {
    if (waits_.verticalBlank)
        inner_.waitVerticalBlank();
}

void DemoPlayer::sleepMilliseconds(uint32_t ms) {
    if (waits_.sleeps)
        inner_.sleepMilliseconds(ms);
}

void DemoPlayer::pumpEvents() {
    // The wrapped device's window stays alive; closing it ends the playback.
    inner_.pumpEvents();
    // The wrapped device's own input is read only for the key that stops.
    uint8_t keys[256];
    inner_.readKeyboard(keys);
    if (inner_.takeCloseRequest() || (keys[kStopKey] & 0x80))
        stop();
    if (over_)
        return;
    Clock::time_point now = gameNow();
    if (passes_ > 0)
        passSeconds_.push_back(std::chrono::duration<double>(now - passStarted_).count());
    else
        started_ = now;
    passStarted_ = now;
    if (reads_.nextPass())
        ++passes_;
    else
        over_ = true;
}

bool DemoPlayer::takeCloseRequest() {
    if (over_) {
        bool first = !closeSent_;
        closeSent_ = true;
        return first;
    }
    return reads_.closeRequest();
}

bool DemoPlayer::hasFocus() {
    return reads_.focus();
}

uint32_t DemoPlayer::focusLosses() {
    return reads_.focusLosses();
}

uint32_t DemoPlayer::displayLosses() {
    return reads_.displayLosses();
}

void DemoPlayer::readKeyboard(uint8_t keys[256]) {
    if (over_)
        FillKeys({}, keys);
    else
        reads_.keyboard(keys);
}

MouseRead DemoPlayer::readMouse() {
    return over_ ? MouseRead() : reads_.mouse();
}

uint32_t DemoPlayer::ticks() {
    // Past the recorded reads the clock moves a millisecond a read, so a
    // game waiting on it never waits for ever.
    uint32_t step;
    now_ += reads_.tickStep(&step) ? step : 1;
    if (!waits_.frameClock)
        return now_;
    if (!clockStarted_) {
        clockStarted_ = true;
        clockStart_ = gameNow();
        demoStart_ = now_;
    }
    // Paced: the demo's time is not handed out before as much time has
    // passed for the game since the first read (a pause owes it nothing).
    // The waiting is the wrapped device's (a browser gets control back
    // meanwhile); the time is measured here, as a device's own clock may
    // pace its readers.
    Clock::time_point due = clockStart_ + std::chrono::milliseconds(now_ - demoStart_);
    for (Clock::time_point at = gameNow(); at < due; at = gameNow()) {
        auto ahead = std::chrono::duration_cast<std::chrono::milliseconds>(due - at).count();
        inner_.sleepMilliseconds(uint32_t(std::max<int64_t>(ahead, 1)));
    }
    return now_;
}

} // namespace standin
