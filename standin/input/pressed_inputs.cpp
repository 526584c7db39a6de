#include "pressed_inputs.h"

namespace standin {

namespace {

// Counts one holder more or fewer and tells whether the key went from no
// holder to one (pressed) or from one to none (released). A second holder
// joining or leaving changes nothing the game can see.
bool CountHolder(int& holders, bool down) {
    if (down)
        return ++holders == 1;
    if (holders == 0)
        return false;
    return --holders == 0;
}

} // namespace

void PressedInputs::holdKey(uint8_t code, bool down) {
    int holders = keyHolders_[code];
    if (CountHolder(holders, down))
        latch_.key(code, down);
    keyHolders_[code] = static_cast<uint8_t>(holders);
}

void PressedInputs::holdButton(bool down) {
    if (CountHolder(buttonHolders_, down))
        latch_.button(down);
}

} // namespace standin
