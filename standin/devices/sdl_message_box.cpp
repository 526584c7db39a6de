#include "sdl_message_box.h"

#include "bare_x_box.h"

#include <cstdio>

namespace standin {

void ShowMessageBox(const std::string& text, const std::string& caption, SDL_Window* parent) {
    BareXBox placement(caption); // centred and with the keyboard without a window manager
    int shown =
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), parent);
    // SDL draws the box in a child process that can fail where a second try
    // does not; without the game's window as its parent the box depends on
    // nothing of the game's display.
    if (shown != 0)
        shown =
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
    if (shown != 0)
        std::fprintf(stderr, "%s: %s (no message box could be shown: %s)\n", caption.c_str(),
                     text.c_str(), SDL_GetError());
}

} // namespace standin
