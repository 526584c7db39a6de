// Which inputs do the game's jobs: the keys that pan and go back to the
// menu, the mouse buttons that fire, and the controller buttons that fire,
// pan and go back. The game itself reads only the arrow keys, Escape and the
// left mouse button; the sources turn a bound input into those.
//
// Inputs are named by readable names (`Left`, `A`, `RightShoulder`,
// `MouseRight`), the same in the settings file, the page and the docs.
#pragma once

#include "input_event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct Bindings {
    // DirectInput key codes.
    std::vector<uint8_t> keyPanLeft;
    std::vector<uint8_t> keyPanRight;
    std::vector<uint8_t> keyEscape;
    std::vector<MouseButton> mouseFire;
    std::vector<PadButton> padFire;
    std::vector<PadButton> padPanLeft;
    std::vector<PadButton> padPanRight;
    std::vector<PadButton> padBack;
    // Keys the device itself acts on: the loudness up or down by a step, a
    // pause (keys and controller buttons), a screenshot.
    std::vector<uint8_t> keyLouder;
    std::vector<uint8_t> keyQuieter;
    std::vector<uint8_t> keyPause;
    std::vector<PadButton> padPause;
    std::vector<uint8_t> keyScreenshot;
    // Nothing is bound in a new Bindings: the player's defaults are the
    // settings table's (standin/settings/choices.cpp), where a new Settings
    // reads them.
};

// The DirectInput code of a key's name, the name of a mouse button or of a
// controller button, ignoring case; false for a name nobody knows.
bool KeyOfName(const std::string& name, uint8_t* code);
bool MouseButtonOfName(const std::string& name, MouseButton* button);
bool PadButtonOfName(const std::string& name, PadButton* button);

// The names as written in files and shown to players ("" for a key without one).
std::string KeyName(uint8_t code);
std::string MouseButtonName(MouseButton button);
std::string PadButtonName(PadButton button);
// Every mouse button's and every controller button's name, in their order.
std::vector<std::string> MouseButtonNames();
std::vector<std::string> PadButtonNames();

} // namespace standin
