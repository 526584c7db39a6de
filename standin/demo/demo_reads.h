// The demo recorder and player: parts that stand in for the reads and
// clock of the device below, which still presents the frames, plays the
// sound and shows the message boxes.
//
// What the game reads (input, the focus and the losses, the clock, the
// calendar's seed) passes through them. The recorder hands every read on
// unchanged and writes it into a demo; the player answers every read from
// the demo and reads nothing of the wrapped input, so the game takes the
// recorded path again, read for read.
#pragma once

#include "demo_file.h"
#include "recorded_reads.h"
#include "standin/pacing/pass_waits.h"

#include <standin/reads_and_clock.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace standin {

// Forwards every call of the reads and clock to the wrapped part (a test
// drives each call of reads_and_clock.h through it and fails on one not
// passed on).
class WrappingReads : public ReadsAndClock {
  public:
    explicit WrappingReads(ReadsAndClock& inner) : inner_(inner) {}

    void pumpEvents() override { inner_.pumpEvents(); }
    bool takeCloseRequest() override { return inner_.takeCloseRequest(); }
    bool hasFocus() override { return inner_.hasFocus(); }
    uint32_t focusLosses() override { return inner_.focusLosses(); }
    uint32_t displayLosses() override { return inner_.displayLosses(); }
    void readKeyboard(uint8_t keys[256]) override { inner_.readKeyboard(keys); }
    MouseRead readMouse() override { return inner_.readMouse(); }
    uint32_t ticks() override { return inner_.ticks(); }
    int64_t calendarSeconds() override { return inner_.calendarSeconds(); }
    void sleepMilliseconds(uint32_t ms) override { inner_.sleepMilliseconds(ms); }
    void waitVerticalBlank() override { inner_.waitVerticalBlank(); }
    uint64_t pausedMilliseconds() override { return inner_.pausedMilliseconds(); }

  protected:
    ReadsAndClock& inner_;
};

// Records what the game reads of the wrapped device into an open demo.
class DemoRecorder : public WrappingReads {
  public:
    // `seed` is what the game's calendar clock gives it (it is in the
    // demo's header).
    DemoRecorder(ReadsAndClock& inner, DemoWriter& writer, int64_t seed)
        : WrappingReads(inner), writer_(writer), seed_(seed) {}

    // Writes the last record and the game state's check at the end
    // (`endState`), and gives the demo its name.
    bool finish(const std::string& endState, std::string* error);

    void pumpEvents() override;
    bool takeCloseRequest() override;
    bool hasFocus() override;
    uint32_t focusLosses() override;
    uint32_t displayLosses() override;
    void readKeyboard(uint8_t keys[256]) override;
    MouseRead readMouse() override;
    uint32_t ticks() override;
    int64_t calendarSeconds() override { return seed_; }

  private:
    DemoWriter& writer_;
    int64_t seed_;
    InputRecord record_;
    uint32_t lastTick_ = 0;
};

// Plays a demo back. At the recorded pace (Pace::Recorded) the demo's clock
// is handed out no sooner than as much time has passed for the game, so the
// game runs at the speed it was recorded at; unpaced (a timedemo) the game
// runs as fast as the machine allows. Which waits are made follows
// pass_waits.h. The time the player holds the game paused on the wrapped
// device passes for nobody: after a pause a playback goes on at its pace
// from where it stood, and a timedemo's times leave the pause out. When the
// demo runs out, the wrapped device's window is asked to close or its
// Escape key is pressed, the game is asked to close.
class DemoPlayer : public WrappingReads {
  public:
    using Clock = std::chrono::steady_clock;
    // Where the player reads the time: the steady clock, or a test's own.
    using WallClock = std::function<Clock::time_point()>;

    DemoPlayer(ReadsAndClock& inner, const Demo& demo, Pace pace, WallClock wallClock = Clock::now);

    // Passes played and the demo's own count (its records after the first,
    // which holds what start-up read).
    int passes() const { return passes_; }
    int recordedPasses() const { return demo_.records.empty() ? 0 : int(demo_.records.size()) - 1; }
    // The time from the first pass until now, in seconds.
    double totalSeconds() const;
    // The line printed when the game has ended, in words: the passes played
    // of those recorded, for a timedemo the seconds, passes per second and
    // the 50th, 95th and 99th percentile pass times, and the game state's
    // check at the end (`stateHash`), which two runs of a demo share when
    // they ended alike. A demo that holds its recorded end says whether the
    // game ended there: "ended as recorded" or "ended elsewhere: recorded X,
    // now Y".
    std::string summary(bool timed, const std::string& stateHash) const;
    // Ends the playback before the demo does (the player asked to stop):
    // the game is asked to close, and the summary says how far it got.
    void stop();

    void waitVerticalBlank() override;
    void pumpEvents() override;
    bool takeCloseRequest() override;
    bool hasFocus() override;
    uint32_t focusLosses() override;
    uint32_t displayLosses() override;
    void readKeyboard(uint8_t keys[256]) override;
    MouseRead readMouse() override;
    uint32_t ticks() override;
    int64_t calendarSeconds() override { return demo_.header.seed; }
    void sleepMilliseconds(uint32_t ms) override;

  private:
    // The time that has passed for the game: the wall clock less the time
    // the player held it paused.
    Clock::time_point gameNow() const;

    const Demo& demo_;
    WallClock wallClock_;
    PassWaits waits_;
    RecordedReads reads_;
    bool over_ = false;      // the demo ran out or the window was closed
    bool stopped_ = false;   // the player stopped it (stop(), or the window closed)
    bool closeSent_ = false; // the game was asked to close for it
    uint32_t now_ = 0;
    bool clockStarted_ = false;
    Clock::time_point clockStart_;
    uint32_t demoStart_ = 0;
    int passes_ = 0;
    std::vector<double> passSeconds_;
    Clock::time_point started_, passStarted_;
};

} // namespace standin
