// Input as plain data: what an input source is told, whether the event came
// from SDL (sdl_input.cpp translates them) or was written by hand in a test.
// Nothing here knows SDL, a window or a display.
#pragma once

#include <cstdint>

namespace standin {

// A game controller's buttons and axes, in the standard layout (the names
// of the face buttons are those of their positions: A below, B right).
enum class PadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    // The triggers, as buttons: pressed when pulled half way.
    LeftTrigger,
    RightTrigger,
    Other,
};

enum class MouseButton : uint8_t {
    Left,
    Middle,
    Right,
    X1,
    X2,
};

enum class PadAxis : uint8_t {
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Other,
};

struct InputEvent {
    enum class Kind : uint8_t {
        FocusGained,
        FocusLost,
        Key,          // code = DirectInput key code, down
        MouseMotion,  // x, y = relative motion in pixels
        MouseButton,  // code = the MouseButton, down
        PadAdded,     // pad = the controller's id
        PadRemoved,   // pad
        PadButton,    // pad, button, down
        PadAxis,      // pad, axis, x = the value (-32768..32767; triggers 0..32767)
        FingerDown,   // finger, at = where on the window
        FingerMotion, // finger, at
        FingerUp,     // finger, at (a touch cancelled is lifted too)
    };

    Kind kind = Kind::Key;
    uint32_t time = 0; // milliseconds, on the same clock as the reads
    uint8_t code = 0;
    bool down = false;
    int32_t x = 0, y = 0;
    int32_t pad = 0;
    PadButton button = PadButton::Other;
    PadAxis axis = PadAxis::Other;
    int64_t finger = 0;
    float atX = 0, atY = 0; // a finger's place over the window, 0 to 1 from its top left
};

} // namespace standin
