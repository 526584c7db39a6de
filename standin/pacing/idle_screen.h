// When a screen that changes only with input may wait for it.
//
// The title menu, the instructions and the credits redraw the same picture
// every pass while nothing happens, 60 times a second, for a picture already
// on the screen (in the browser each pass also unwinds to the page and
// back). Once such a screen has presented the same frame several times in a
// row with no input event in between, its next pass would be the same
// again: the device then waits for the next input event, with no timer,
// before the game goes on. The desktop and the page follow this one rule.
// Play never waits: its picture changes without input.
//
// Why several presents and not one: a pass can act on input without
// changing the picture (a press seen by the latch), and the press latch and
// a lifted finger hand over their release one read later, with no event of
// their own. Three quiet presents in a row are past all of that. While a
// controller is open nothing waits: its stick moves the crosshair without
// events, and the browser sends none for its buttons. Without a controller
// the desktop's wait still ends every few seconds to look for one plugged
// in meanwhile (desktop_host.cpp); nothing else wakes an idle screen.
#pragma once

#include <cstdint>

namespace standin {

class IdleScreen {
  public:
    static constexpr int kQuietPresents = 3;

    // After each present: whether the device may wait for input now.
    // `sameFrame`: the frame equals the one presented before; `input`: an
    // input event arrived since then; `inputScreen`: the game shows a screen
    // that changes only with input.
    bool presented(bool sameFrame, bool input, bool inputScreen, bool controllersOpen) {
        bool quiet = sameFrame && !input && inputScreen && !controllersOpen;
        quietPresents_ = quiet ? quietPresents_ + 1 : 0;
        return quietPresents_ >= kQuietPresents;
    }

  private:
    int quietPresents_ = 0;
};

} // namespace standin
