/*
 * Translates SDL's events into the mapper's own input events, and tells the device which events
 * are meant for itself. Keys go through a table and pad buttons, axes and mouse buttons through
 * switches, so SDL's numbering stops here; the binding checks use the same lookups as handle() and
 * so compare like with like. With SDL's automatic joystick updates off, pad events are queued when
 * updateControllers() runs, and handle() then takes them from the device one at a time. Opened
 * pads are kept in controllers_, from the event that adds one until the event that removes it or
 * close().
 */
#include "sdl_input.h"

#include "standin/settings/choices.h"

#include <dinput.h>

#include <algorithm>

namespace standin {

namespace {

// SDL scancodes (USB usage codes) and the DirectInput key codes they stand for.
struct KeyCode {
    SDL_Scancode scancode;
    uint8_t code;
};

// Scancodes name a key by its place, not its letter: on a French keyboard the key labelled A sits
// where Q is on an American one, so it arrives as SDL_SCANCODE_Q and becomes DIK_Q. The search
// takes the first match, so a scancode needs just one row, and the order of the rows has no effect
// on the result.
const KeyCode keyCodes[] = {
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
    {SDL_SCANCODE_1, DIK_1},
    {SDL_SCANCODE_2, DIK_2},
    {SDL_SCANCODE_3, DIK_3},
    {SDL_SCANCODE_4, DIK_4},
    {SDL_SCANCODE_5, DIK_5},
    {SDL_SCANCODE_6, DIK_6},
    {SDL_SCANCODE_7, DIK_7},
    {SDL_SCANCODE_8, DIK_8},
    {SDL_SCANCODE_9, DIK_9},
    {SDL_SCANCODE_0, DIK_0},
    {SDL_SCANCODE_MINUS, DIK_MINUS},
    {SDL_SCANCODE_EQUALS, DIK_EQUALS},
    {SDL_SCANCODE_BACKSPACE, DIK_BACK},
    {SDL_SCANCODE_TAB, DIK_TAB},
    {SDL_SCANCODE_Q, DIK_Q},
    {SDL_SCANCODE_W, DIK_W},
    {SDL_SCANCODE_E, DIK_E},
    {SDL_SCANCODE_R, DIK_R},
    {SDL_SCANCODE_T, DIK_T},
    {SDL_SCANCODE_Y, DIK_Y},
    {SDL_SCANCODE_U, DIK_U},
    {SDL_SCANCODE_I, DIK_I},
    {SDL_SCANCODE_O, DIK_O},
    {SDL_SCANCODE_P, DIK_P},
    {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
    {SDL_SCANCODE_RETURN, DIK_RETURN},
    {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
    {SDL_SCANCODE_A, DIK_A},
    {SDL_SCANCODE_S, DIK_S},
    {SDL_SCANCODE_D, DIK_D},
    {SDL_SCANCODE_F, DIK_F},
    {SDL_SCANCODE_G, DIK_G},
    {SDL_SCANCODE_H, DIK_H},
    {SDL_SCANCODE_J, DIK_J},
    {SDL_SCANCODE_K, DIK_K},
    {SDL_SCANCODE_L, DIK_L},
    {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, DIK_GRAVE},
    {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
    {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
    {SDL_SCANCODE_Z, DIK_Z},
    {SDL_SCANCODE_X, DIK_X},
    {SDL_SCANCODE_C, DIK_C},
    {SDL_SCANCODE_V, DIK_V},
    {SDL_SCANCODE_B, DIK_B},
    {SDL_SCANCODE_N, DIK_N},
    {SDL_SCANCODE_M, DIK_M},
    {SDL_SCANCODE_COMMA, DIK_COMMA},
    {SDL_SCANCODE_PERIOD, DIK_PERIOD},
    {SDL_SCANCODE_SLASH, DIK_SLASH},
    {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
    {SDL_SCANCODE_LALT, DIK_LMENU},
    {SDL_SCANCODE_SPACE, DIK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
    {SDL_SCANCODE_F1, DIK_F1},
    {SDL_SCANCODE_F2, DIK_F2},
    {SDL_SCANCODE_F3, DIK_F3},
    {SDL_SCANCODE_F4, DIK_F4},
    {SDL_SCANCODE_F5, DIK_F5},
    {SDL_SCANCODE_F6, DIK_F6},
    {SDL_SCANCODE_F7, DIK_F7},
    {SDL_SCANCODE_F8, DIK_F8},
    {SDL_SCANCODE_F9, DIK_F9},
    {SDL_SCANCODE_F10, DIK_F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
    {SDL_SCANCODE_KP_7, DIK_NUMPAD7},
    {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
    {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
    {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
    {SDL_SCANCODE_KP_4, DIK_NUMPAD4},
    {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
    {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
    {SDL_SCANCODE_KP_PLUS, DIK_ADD},
    {SDL_SCANCODE_KP_1, DIK_NUMPAD1},
    {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
    {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
    {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
    {SDL_SCANCODE_F11, DIK_F11},
    {SDL_SCANCODE_F12, DIK_F12},
    {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
    {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
    {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
    {SDL_SCANCODE_RALT, DIK_RMENU},
    {SDL_SCANCODE_PAUSE, DIK_PAUSE},
    {SDL_SCANCODE_HOME, DIK_HOME},
    {SDL_SCANCODE_UP, DIK_UP},
    {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
    {SDL_SCANCODE_LEFT, DIK_LEFT},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT},
    {SDL_SCANCODE_END, DIK_END},
    {SDL_SCANCODE_DOWN, DIK_DOWN},
    {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
    {SDL_SCANCODE_INSERT, DIK_INSERT},
    {SDL_SCANCODE_DELETE, DIK_DELETE},
    {SDL_SCANCODE_LGUI, DIK_LWIN},
    {SDL_SCANCODE_RGUI, DIK_RWIN},
    {SDL_SCANCODE_APPLICATION, DIK_APPS},
};

// The DirectInput code of a scancode; 0 for a key DirectInput has no code for.
uint8_t DirectInputCode(SDL_Scancode scancode) {
    for (const KeyCode& key : keyCodes)
        if (key.scancode == scancode)
            return key.code;
    // No DirectInput key has the code 0, so 0 can stand for "no such key"; KeyIn relies on that.
    return 0;
}

// The buttons without a case of their own all become Other, so they can no longer be told apart
// after this point.
PadButton PadButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
    default:
        return PadButton::Other;
    }
}

// Writes *code only when it returns true; for an unlisted button handle() drops the event, so the
// unset code goes nowhere.
bool MouseButtonOf(Uint8 button, uint8_t* code) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        *code = uint8_t(MouseButton::Left);
        return true;
    case SDL_BUTTON_MIDDLE:
        *code = uint8_t(MouseButton::Middle);
        return true;
    case SDL_BUTTON_RIGHT:
        *code = uint8_t(MouseButton::Right);
        return true;
    case SDL_BUTTON_X1:
        *code = uint8_t(MouseButton::X1);
        return true;
    case SDL_BUTTON_X2:
        *code = uint8_t(MouseButton::X2);
        return true;
    default:
        return false;
    }
}

PadAxis PadAxisOf(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return PadAxis::RightTrigger;
    default:
        return PadAxis::Other;
    }
}

// Sets only what every event has; the caller fills in the fields its kind needs.
InputEvent Event(InputEvent::Kind kind, uint32_t time) {
    InputEvent event;
    event.kind = kind;
    event.time = time;
    return event;
}

} // namespace

// The row is looked up at the first call and its chords are kept for the rest of the run.
// FindChoice's result is dereferenced, so the table must have a switch_display row.
bool IsFullscreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN)
        return false;
    // The chords are the table's switch_display row; a held modifier the
    // chord does not name is no matter.
    static const std::vector<KeyChord> chords = ChordsOf(*FindChoice("switch_display"));
    const uint8_t key = DirectInputCode(event.key.keysym.scancode);
    // Each KMOD mask covers the left and the right key, so either Alt will do for a chord with
    // Alt. Alt+Shift+Return still matches Alt+Return, while Return alone does not.
    const Uint16 mod = event.key.keysym.mod;
    for (const KeyChord& chord : chords)
        if (chord.key == key && (!chord.alt || (mod & KMOD_ALT)) &&
            (!chord.ctrl || (mod & KMOD_CTRL)) && (!chord.shift || (mod & KMOD_SHIFT)))
            return true;
    return false;
}

namespace {

// Modifiers are not looked at, so a bound F12 also matches with Shift held.
bool KeyIn(const SDL_Event& event, const std::vector<uint8_t>& keys) {
    if (event.type != SDL_KEYDOWN)
        return false; // only a key event holds a key
    const uint8_t key = DirectInputCode(event.key.keysym.scancode);
    // A key without a DirectInput code gives 0 and is refused before the search, so it could not
    // match even a 0 in the list.
    return key && std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

// The louder keys are tried first: a key bound to both gives +1.
int LoudnessKey(const SDL_Event& event, const Bindings& bindings) {
    return KeyIn(event, bindings.keyLouder) ? 1 : KeyIn(event, bindings.keyQuieter) ? -1 : 0;
}

bool IsScreenshotKey(const SDL_Event& event, const Bindings& bindings) {
    return KeyIn(event, bindings.keyScreenshot);
}

// SDL_Event is a union, so the type is tested before cbutton is read. If padPause held Other, each
// button PadButtonOf has no case for would pause.
bool IsPauseKey(const SDL_Event& event, const Bindings& bindings) {
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        const std::vector<PadButton>& buttons = bindings.padPause;
        return std::find(buttons.begin(), buttons.end(), PadButtonOf(event.cbutton.button)) !=
               buttons.end();
    }
    return KeyIn(event, bindings.keyPause);
}

// This also counts the releases SDL makes up from a finger or the mouse; handle() sorts those out
// itself.
bool IsRelease(const SDL_Event& event) {
    return event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP ||
           event.type == SDL_CONTROLLERBUTTONUP || event.type == SDL_FINGERUP;
}

void SdlInput::open() {
    if (controllersOpen_)
        return;
    // The device updates the controllers itself (updateControllers); SDL's
    // own updates would also make its event wait wake every 3 seconds, and
    // poll every millisecond while any joystick is plugged in.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // On failure the flag stays false: updateControllers() then does nothing, close() has no
    // subsystem to quit, and a later open() tries again.
    controllersOpen_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Pads already plugged in are found by the start itself, so the first further look can wait a
    // full kLookForPadsMs.
    lastUpdate_ = SDL_GetTicks();
}

void SdlInput::updateControllers() {
    if (!controllersOpen_)
        return;
    // SDL's clock, which runs on while the game is paused.
    const uint32_t now = SDL_GetTicks();
    // Unsigned subtraction stays right when SDL's clock wraps: from 0xFFFFFF00 to 0x00000100 gives
    // 512 ms, still under 1000, so no look yet. Once a pad is open the test fails at its first
    // half and every call updates.
    if (controllers_.empty() && now - lastUpdate_ < kLookForPadsMs)
        return;
    lastUpdate_ = now;
    SDL_JoystickUpdate();
}

// The pads are closed before their subsystem is quit, while their handles are still valid. The
// list and the flag are then cleared, so a second call, such as the destructor's after an explicit
// close, does nothing.
void SdlInput::close() {
    for (SDL_GameController* controller : controllers_)
        SDL_GameControllerClose(controller);
    controllers_.clear();
    if (controllersOpen_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    controllersOpen_ = false;
}

void SdlInput::handle(const SDL_Event& sdl, uint32_t now) {
    using Kind = InputEvent::Kind;
    const uint32_t age = SDL_GetTicks() - sdl.common.timestamp;
    // SDL stamps events on its own clock, so only the age is carried over to the device's. With
    // SDL at 5000, a stamp of 4988 and `now` 2000, the age is 12 and the time 1988. A stamp of
    // 5003 gives an age that is negative as a signed number, and the event counts as happening
    // now.
    const uint32_t time = int32_t(age) > 0 ? now - age : now;
    // Starts as a key event; the other cases that reach the end of the switch change the kind.
    InputEvent event = Event(Kind::Key, time);
    switch (sdl.type) {
    case SDL_WINDOWEVENT:
        if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            mapper_.handle(Event(Kind::FocusGained, time));
        else if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            mapper_.handle(Event(Kind::FocusLost, time));
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is no new press.
        if (sdl.key.repeat)
            return;
        // A key without a DirectInput code is still passed on, with code 0.
        event.code = DirectInputCode(sdl.key.keysym.scancode);
        event.down = sdl.type == SDL_KEYDOWN;
        break;
    case SDL_MOUSEMOTION:
        // The mouse SDL makes up from a finger: the finger is read itself.
        if (sdl.motion.which == SDL_TOUCH_MOUSEID)
            return;
        event.kind = Kind::MouseMotion;
        // The motion goes on in the units SDL gave; no scaling to the picture is done here.
        event.x = sdl.motion.xrel;
        event.y = sdl.motion.yrel;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (sdl.button.which == SDL_TOUCH_MOUSEID || !MouseButtonOf(sdl.button.button, &event.code))
            return;
        event.kind = Kind::MouseButton;
        event.down = sdl.type == SDL_MOUSEBUTTONDOWN;
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // The fingers SDL makes up from the mouse are the mouse's.
        if (sdl.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return;
        event.kind = sdl.type == SDL_FINGERDOWN     ? Kind::FingerDown
                     : sdl.type == SDL_FINGERMOTION ? Kind::FingerMotion
                                                    : Kind::FingerUp;
        event.finger = int64_t(sdl.tfinger.fingerId);
        // SDL gives a finger's place as a fraction of the window, not in pixels: 0.25 in a window
        // 800 wide is 200 pixels from its left edge.
        event.atX = sdl.tfinger.x;
        event.atY = sdl.tfinger.y;
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, good for opening the pad; in the removal, button and
        // axis events it is the instance id, which stays with the pad while it is plugged in. The
        // two must not be mixed up.
        addController(sdl.cdevice.which, time);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        removeController(sdl.cdevice.which, time);
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        event.kind = Kind::PadButton;
        event.pad = sdl.cbutton.which;
        event.button = PadButtonOf(sdl.cbutton.button);
        event.down = sdl.type == SDL_CONTROLLERBUTTONDOWN;
        break;
    case SDL_CONTROLLERAXISMOTION:
        event.kind = Kind::PadAxis;
        event.pad = sdl.caxis.which;
        event.axis = PadAxisOf(sdl.caxis.axis);
        // A stick's axis runs from -32768 to 32767, a trigger's from 0 to 32767; the value is
        // passed on unscaled.
        event.x = sdl.caxis.value;
        break;
    default:
        return;
    }
    mapper_.handle(event);
}

// A controller plugged in (or found at the start): opened, and its stick
// and triggers taken as they are now, since SDL reports only their changes.
void SdlInput::addController(int deviceIndex, uint32_t time) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // For a pad that is already open SDL hands back the same pointer, so comparing pointers finds
    // it. Returning here also keeps the mapper from getting a second PadAdded.
    for (SDL_GameController* open : controllers_)
        if (open == controller) {
            SDL_GameControllerClose(controller); // already open: SDL counted a second reference
            return;
        }
    controllers_.push_back(controller);
    // PadAdded goes first, so the mapper has heard of the pad before its axis values come. The
    // same event is then reused for the axes, keeping its pad and time.
    InputEvent event = Event(InputEvent::Kind::PadAdded, time);
    event.pad = id;
    mapper_.handle(event);
    event.kind = InputEvent::Kind::PadAxis;
    for (SDL_GameControllerAxis axis :
         {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT,
          SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        event.axis = PadAxisOf(Uint8(axis));
        // Without this, a trigger already held when the pad is plugged in would go unnoticed until
        // it moved.
        event.x = SDL_GameControllerGetAxis(controller, axis);
        mapper_.handle(event);
    }
}

// SDL keeps an unplugged pad's handle until it is closed, so its instance id can still be asked
// for. When the last pad goes, updateControllers() falls back to its occasional look.
void SdlInput::removeController(SDL_JoystickID id, uint32_t time) {
    for (size_t i = 0; i < controllers_.size(); ++i)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers_[i])) == id) {
            SDL_GameControllerClose(controllers_[i]);
            controllers_.erase(controllers_.begin() + i);
            break;
        }
    // Sent even when no open pad had this id, so the mapper may be told of the removal of a pad it
    // was never given.
    InputEvent event = Event(InputEvent::Kind::PadRemoved, time);
    event.pad = id;
    mapper_.handle(event);
}

} // namespace standin
