// The game's icon on its window, for the window manager's title bar, task
// list and switcher (desktop builds; a browser tab has the page's icon).
#pragma once

struct SDL_Window;

namespace standin {

// Gives the window the game's icon, drawn at build time by the asset
// generator. Where the window manager shows no icons this changes nothing.
void SetWindowIcon(SDL_Window* window);

} // namespace standin
