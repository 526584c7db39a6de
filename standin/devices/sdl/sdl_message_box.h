// The SDL device's message boxes.
#pragma once

#include <SDL.h>

#include <string>

namespace standin {

// Shows a modal error box over `parent` (or none) and returns when the
// player closes it; where no box can be shown the text goes to stderr.
// A close request for the game while the box is up (SIGTERM or SIGINT, as
// SDL takes them; the session ending; the close button of `parent`) closes
// the box: then true, and the request is the caller's to carry out.
bool ShowMessageBox(const std::string& text, const std::string& caption, SDL_Window* parent);

} // namespace standin
