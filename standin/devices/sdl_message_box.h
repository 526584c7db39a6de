// The SDL device's message boxes.
#pragma once

#include <SDL.h>

#include <string>

namespace standin {

// Shows a modal error box over `parent` (or none) and returns when the
// player closes it; where no box can be shown the text goes to stderr.
void ShowMessageBox(const std::string& text, const std::string& caption, SDL_Window* parent);

} // namespace standin
