#include "sdl_message_box.h"

#include "x_box_watch.h"

#include <standin/host_system.h>

#include <atomic>
#include <cstdio>

namespace standin {

namespace {

std::atomic<bool> closeAsked{false};

} // namespace

bool ShowMessageBox(const std::string& text, const std::string& caption, SDL_Window* parent) {
    // A close request from outside (SDL turns one into a window event when
    // its events are read, and nothing reads them while the box is up) is
    // caught here instead while the box is shown.
    host::CloseRequests requests(closeAsked);
    // Centred and with the keyboard without a window manager; closed on a
    // close request, the game window's own close included.
    XBoxWatch watch(caption, closeAsked, parent);
    int shown =
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), parent);
    // SDL draws the box in a child process that can fail where a second try
    // does not; without the game's window as its parent the box depends on
    // nothing of the game's display.
    if (shown != 0 && !closeAsked)
        shown =
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
    if (shown != 0)
        std::fprintf(stderr, "%s: %s (no message box could be shown: %s)\n", caption.c_str(),
                     text.c_str(), SDL_GetError());
    return closeAsked;
}

} // namespace standin
