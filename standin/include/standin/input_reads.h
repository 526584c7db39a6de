// What a read of the mouse gives, and the latch that keeps a press between
// two reads: all a demo's records need of the device interface.
#pragma once

#include <cstdint>

namespace standin {

struct MouseRead {
    int32_t dx = 0;
    int32_t dy = 0;
    bool leftDown = false; // down now, or pressed since the last read
};

// Keys and the left button as a read reports them: down while held, and down
// once for a press that was released again before the read, so that no tap
// falling between two reads is lost. Several presses between two reads read
// as one. The devices feed it their key and button events.
class PressLatch {
  public:
    void key(uint8_t code, bool down) {
        held_[code] = down;
        pressed_[code] = pressed_[code] || down;
    }
    void button(bool down) {
        buttonHeld_ = down;
        buttonPressed_ = buttonPressed_ || down;
    }
    // A press and release between two reads.
    void tapKey(uint8_t code) { pressed_[code] = true; }
    void tapButton() { buttonPressed_ = true; }
    // Bit 7 set for each key held or pressed since the last read.
    void readKeys(uint8_t keys[256]) {
        for (int code = 0; code < 256; ++code) {
            keys[code] = held_[code] || pressed_[code] ? 0x80 : 0;
            pressed_[code] = false;
        }
    }
    bool readButton() {
        bool down = buttonHeld_ || buttonPressed_;
        buttonPressed_ = false;
        return down;
    }
    // Everything up and forgotten (the window went to the background).
    void releaseAll() { *this = PressLatch(); }

  private:
    bool held_[256] = {};
    bool pressed_[256] = {};
    bool buttonHeld_ = false;
    bool buttonPressed_ = false;
};

} // namespace standin
