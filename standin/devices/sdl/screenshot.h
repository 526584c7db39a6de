// Screenshots: the game's 1024 x 768 picture as the device last presented
// it, kept as a PNG file. The build picks where it goes: on a desktop a new
// file in the player's pictures folder (screenshot_file.cpp), in a page a
// download (web_host.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// Keeps the RGB565 picture; `shownAs` receives what the player is told (the
// file's path, or the download's name), `error` one line on failure.
bool SaveScreenshot(const uint16_t* pixels, int pitch, int width, int height, std::string* shownAs,
                    std::string* error);

// ---- The desktop's parts, named for the tests ----

// The folder screenshots go into: "Kastellon" in the pictures folder, which
// is $XDG_PICTURES_DIR when that is an absolute path, else the one the
// desktop's user-dirs.dirs names (`userDirs`, its text; "$HOME/..." or an
// absolute path), else ~/Pictures; "" when no home is known either.
std::string ScreenshotFolder(const char* xdgPicturesDir, const std::string& userDirs,
                             const char* home);

// The picture as PNG bytes: 8-bit RGB, each channel widened as the display
// widens it.
bool EncodePng(const uint16_t* pixels, int pitch, int width, int height, std::vector<uint8_t>* png,
               std::string* error);

} // namespace standin
