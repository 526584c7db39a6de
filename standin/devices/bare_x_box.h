// A message box on an X server without a window manager: nobody places it
// or gives it the keyboard there, so it would sit where SDL puts it (a third
// of the way down) and Return would go to the game's window. While a
// BareXBox lives, a thread with its own connection to the X server waits for
// the box (a top-level window titled with the caption), centres it on the
// screen and gives it the input focus. Where a window manager runs (or there
// is no X server, or the build has no Xlib), it does nothing.
#pragma once

#include <memory>
#include <string>

namespace standin {

#ifdef KASTELLON_HAVE_X11
class BareXBox {
  public:
    explicit BareXBox(const std::string& caption);
    ~BareXBox();
    BareXBox(const BareXBox&) = delete;
    BareXBox& operator=(const BareXBox&) = delete;

  private:
    struct Watcher;
    std::unique_ptr<Watcher> watcher_;
};
#else
class BareXBox {
  public:
    explicit BareXBox(const std::string&) {}
    BareXBox(const BareXBox&) = delete;
    BareXBox& operator=(const BareXBox&) = delete;
};
#endif

} // namespace standin
