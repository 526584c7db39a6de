// Keys and the left button held by several input sources at once: a key is
// down while any source holds it, and the latch behind remembers a press
// between two reads (PressLatch).
#pragma once

#include <standin/input_reads.h>

#include <cstdint>

namespace standin {

class PressedInputs {
  public:
    // One source more or one fewer holding the key or the button. A source
    // calls release only for what it holds.
    void holdKey(uint8_t code, bool down);
    void holdButton(bool down);
    void tapKey(uint8_t code) { latch_.tapKey(code); }
    void tapButton() { latch_.tapButton(); }

    void readKeys(uint8_t keys[256]) { latch_.readKeys(keys); }
    bool readButton() { return latch_.readButton(); }

    // Everything up and forgotten; the sources forget their holds too.
    void releaseAll() { *this = PressedInputs(); }

  private:
    PressLatch latch_;
    uint8_t keyHolders_[256] = {};
    int buttonHolders_ = 0;
};

} // namespace standin
