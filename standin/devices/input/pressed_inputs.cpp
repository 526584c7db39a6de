/*
 * Counts the holders of each key and of the button, so that one stays down until its last holder
 * lets go.
 */
#include "pressed_inputs.h"

namespace standin {

void PressedInputs::holdKey(uint8_t code, bool down) {
    uint8_t& holders = keyHolders_[code];
    if (down)
        ++holders;
    else if (holders > 0)
        --holders;
    latch_.key(code, holders > 0);
}

void PressedInputs::holdButton(bool down) {
    if (down)
        ++buttonHolders_;
    else if (buttonHolders_ > 0)
        --buttonHolders_;
    latch_.button(buttonHolders_ > 0);
}

} // namespace standin
