// Which waits a pass of the game makes, decided in this one place for the
// three ways the game runs; the devices and the demo player ask here and
// decide nothing of their own.
//
// Live, a player plays: the clock's reads sleep until the frame is due, a
// flip waits for the display's blank, Sleep sleeps, and a screen that
// changes only with input waits for input once it has nothing new to show
// (idle_screen.h).
//
// Recorded, a demo plays back at the pace it was recorded at: the clock
// the game reads is the demo's, handed out no sooner than it was recorded,
// so an idle screen waits for the recorded time. It never waits for input:
// none comes from a demo, and such a wait would only stretch the playback.
// The display's blank and Sleep wait as they do live (the picture keeps the
// display's rhythm; the recorded clock catches up with both).
//
// Unpaced, a timedemo: nothing waits. Every frame is still drawn and
// presented, as fast as the machine goes.
#pragma once

namespace standin {

enum class Pace { Live, Recorded, Unpaced };

// What the game shows in the pass: a screen that changes only with input
// (the title menu, the instructions, the credits), or play.
enum class PassScreen { Menu, Play };

struct PassWaits {
    bool frameClock;    // reads of the clock sleep until the time is due
    bool verticalBlank; // a flip waits for the display's blank
    bool idleInput;     // a quiet screen waits for input
    bool sleeps;        // Sleep sleeps

    constexpr bool operator==(const PassWaits& other) const {
        return frameClock == other.frameClock && verticalBlank == other.verticalBlank &&
               idleInput == other.idleInput && sleeps == other.sleeps;
    }
    constexpr bool any() const { return frameClock || verticalBlank || idleInput || sleeps; }
};

constexpr PassWaits WaitsOf(Pace pace, PassScreen screen) {
    switch (pace) {
    case Pace::Live:
        return {true, true, screen == PassScreen::Menu, true};
    case Pace::Recorded:
        return {true, true, false, true};
    case Pace::Unpaced:
        break;
    }
    return {false, false, false, false};
}

} // namespace standin
