// The game's message box on an X server, watched from a connection of our
// own while it is up (SDL draws it in a process of its own, and the game's
// thread waits for that process):
// - without a window manager nobody places the box or gives it the
//   keyboard, so it would sit where SDL puts it (a third of the way down)
//   and Return would go to the game's window. The watch maps the box centred
//   on the screen from the start (drawn once, where it stays) and gives it
//   the input focus;
// - when `closeAsked` becomes true (a close request for the game: SIGTERM,
//   the session ending), the box is asked to close as its own close button
//   would, so the game can end;
// - a close of the game's own window (its close button under a window
//   manager), which arrives on SDL's connection that nobody reads while the
//   box is up, sets `closeAsked` and so closes the box too.
// Where there is no X server, or the build has no Xlib, it does nothing.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>

namespace standin {

#ifdef KASTELLON_HAVE_X11
class XBoxWatch {
  public:
    // `game` is the box's parent, the game's window, or null.
    XBoxWatch(const std::string& caption, std::atomic<bool>& closeAsked, SDL_Window* game);
    ~XBoxWatch();
    XBoxWatch(const XBoxWatch&) = delete;
    XBoxWatch& operator=(const XBoxWatch&) = delete;

  private:
    struct Watcher;
    std::unique_ptr<Watcher> watcher_;
};
#else
class XBoxWatch {
  public:
    XBoxWatch(const std::string&, std::atomic<bool>&, SDL_Window*) {}
    XBoxWatch(const XBoxWatch&) = delete;
    XBoxWatch& operator=(const XBoxWatch&) = delete;
};
#endif

} // namespace standin
