// Whether the game's window is covered whole by other windows. SDL reports a
// window minimised or hidden, not one covered; the X server tells a client
// that asks (VisibilityNotify). Under a compositing window manager every
// window counts as seen. Without X (or in a build without Xlib) a window is
// never taken for covered.
#pragma once

#include <SDL.h>

namespace standin {

#ifdef KASTELLON_HAVE_X11
class XWindowCover {
  public:
    // Asks the X server to report the window's visibility, which then comes
    // as SDL's system events.
    void watch(SDL_Window* window);
    void forget() { window_ = 0; }
    // Whether `event` tells that the window became covered whole
    // (`*covered` true) or seen again (false).
    bool read(const SDL_Event& event, bool* covered) const;

  private:
    unsigned long window_ = 0; // the X window watched
};
#else
class XWindowCover {
  public:
    void watch(SDL_Window*) {}
    void forget() {}
    bool read(const SDL_Event&, bool*) const { return false; }
};
#endif

} // namespace standin
