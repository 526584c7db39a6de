#include "sdl_message_box.h"

#include "x_box_watch.h"

#include <atomic>
#include <csignal>
#include <cstdio>

namespace standin {

namespace {

std::atomic<bool> closeAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void AskClose(int) {
    closeAsked = true;
}

// While it lives, SIGTERM and SIGINT (which SDL turns into a close request
// when its events are read, and nothing reads them while a box is up) are
// caught here instead, and their handlers restored afterwards.
class CloseSignals {
  public:
    CloseSignals() {
        closeAsked = false;
        struct sigaction caught {};
        caught.sa_handler = AskClose;
        sigemptyset(&caught.sa_mask);
        caught.sa_flags = SA_RESTART;
        for (int i = 0; i < 2; ++i)
            installed_[i] = sigaction(kSignals[i], &caught, &saved_[i]) == 0;
    }
    ~CloseSignals() {
        for (int i = 0; i < 2; ++i)
            if (installed_[i])
                sigaction(kSignals[i], &saved_[i], nullptr);
    }
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

  private:
    static constexpr int kSignals[2] = {SIGTERM, SIGINT};
    struct sigaction saved_[2]{};
    bool installed_[2] = {false, false};
};

} // namespace

bool ShowMessageBox(const std::string& text, const std::string& caption, SDL_Window* parent) {
    CloseSignals signals;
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
