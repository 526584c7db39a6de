// The reads-and-clock service: everything the game reads of the machine
// (the window's close requests, the focus and the losses, keyboard and
// mouse) and its clock, with the waits that pace a pass. It is all a demo
// records: the demo recorder and player wrap this service alone, and the
// display, sound and boxes of the device below stay as they are.
#pragma once

#include <standin/input_reads.h>

#include <cstdint>

namespace standin {

class ReadsAndClock {
  public:
    virtual ~ReadsAndClock() = default;

    // Takes the system's pending events; a close request turns into
    // takeCloseRequest() returning true once.
    virtual void pumpEvents() = 0;
    virtual bool takeCloseRequest() = 0;
    virtual bool hasFocus() = 0;
    // How often the window has lost the focus so far: DirectInput unacquires
    // its foreground devices on each loss, even one that is over by the next
    // read.
    virtual uint32_t focusLosses() = 0;
    // How often the display has lost the memory of its surfaces so far (an
    // exclusive full-screen display does when another program takes the
    // screen); DirectDraw then reports every surface lost until restored.
    virtual uint32_t displayLosses() = 0;
    // Bit 7 set for each key down or pressed since the last read, indexed by
    // DirectInput key code (see PressLatch).
    virtual void readKeyboard(uint8_t keys[256]) = 0;
    // The motion since the last read and the left button (see PressLatch).
    virtual MouseRead readMouse() = 0;

    // Milliseconds, wrapping at 32 bits.
    virtual uint32_t ticks() = 0;
    // The calendar's seconds since 1970, which the C library's time() gives
    // the game (it seeds its random numbers with them): the system's clock,
    // unless a part supplies its own (a demo, a test).
    virtual int64_t calendarSeconds();
    virtual void sleepMilliseconds(uint32_t ms) = 0;
    // Waits for the display's next vertical blank (or a steady 60 Hz): the
    // wait of a flip, which a timedemo leaves out (pass_waits.h).
    virtual void waitVerticalBlank() = 0;
    // How long the player has held the game paused so far, in milliseconds
    // (a device's own pause, below the game; ticks() stands still through
    // it): time that passed for nobody, which a demo played at its recorded
    // pace does not make up and a timedemo leaves out of its times.
    virtual uint64_t pausedMilliseconds() { return 0; }
};

} // namespace standin
