/*
 * Translates between the readable names of inputs and their codes, in both directions. Three
 * constant tables, for keys, mouse buttons and controller buttons, hold the pairs, and small
 * templates scan a table from the top until an entry matches. The public functions only choose the
 * table, so one new row makes a name work both ways at once. The tables stay apart because a key
 * and a controller button can share a name, as A, B, X and Y do. Nothing here changes while the
 * program runs, and no call depends on an earlier one.
 */
#include "bindings.h"

#include <dinput.h>

#include <cctype>
#include <iterator>

namespace standin {

namespace {

// One row of a table. Code is uint8_t for keys and the enum itself for buttons, so looking up a
// button in the key table does not compile.
template <typename Code> struct Named {
    Code code;
    const char* name;
};

// Each code and each name stands here once: a lookup stops at the first match, so a second row
// with the same code or name could not be reached in that direction.
const Named<uint8_t> keyNames[] = {
    {DIK_ESCAPE, "Escape"},
    {DIK_1, "1"},
    {DIK_2, "2"},
    {DIK_3, "3"},
    {DIK_4, "4"},
    {DIK_5, "5"},
    {DIK_6, "6"},
    {DIK_7, "7"},
    {DIK_8, "8"},
    {DIK_9, "9"},
    {DIK_0, "0"},
    {DIK_MINUS, "Minus"},
    {DIK_EQUALS, "Equals"},
    {DIK_BACK, "Backspace"},
    {DIK_TAB, "Tab"},
    {DIK_Q, "Q"},
    {DIK_W, "W"},
    {DIK_E, "E"},
    {DIK_R, "R"},
    {DIK_T, "T"},
    {DIK_Y, "Y"},
    {DIK_U, "U"},
    {DIK_I, "I"},
    {DIK_O, "O"},
    {DIK_P, "P"},
    {DIK_LBRACKET, "LeftBracket"},
    {DIK_RBRACKET, "RightBracket"},
    {DIK_RETURN, "Return"},
    {DIK_LCONTROL, "LeftCtrl"},
    {DIK_A, "A"},
    {DIK_S, "S"},
    {DIK_D, "D"},
    {DIK_F, "F"},
    {DIK_G, "G"},
    {DIK_H, "H"},
    {DIK_J, "J"},
    {DIK_K, "K"},
    {DIK_L, "L"},
    {DIK_SEMICOLON, "Semicolon"},
    {DIK_APOSTROPHE, "Apostrophe"},
    {DIK_GRAVE, "Grave"},
    {DIK_LSHIFT, "LeftShift"},
    {DIK_BACKSLASH, "Backslash"},
    {DIK_Z, "Z"},
    {DIK_X, "X"},
    {DIK_C, "C"},
    {DIK_V, "V"},
    {DIK_B, "B"},
    {DIK_N, "N"},
    {DIK_M, "M"},
    {DIK_COMMA, "Comma"},
    {DIK_PERIOD, "Period"},
    {DIK_SLASH, "Slash"},
    {DIK_RSHIFT, "RightShift"},
    {DIK_MULTIPLY, "KeypadMultiply"},
    {DIK_LMENU, "LeftAlt"},
    {DIK_SPACE, "Space"},
    {DIK_CAPITAL, "CapsLock"},
    {DIK_F1, "F1"},
    {DIK_F2, "F2"},
    {DIK_F3, "F3"},
    {DIK_F4, "F4"},
    {DIK_F5, "F5"},
    {DIK_F6, "F6"},
    {DIK_F7, "F7"},
    {DIK_F8, "F8"},
    {DIK_F9, "F9"},
    {DIK_F10, "F10"},
    {DIK_NUMLOCK, "NumLock"},
    {DIK_SCROLL, "ScrollLock"},
    {DIK_NUMPAD7, "Keypad7"},
    {DIK_NUMPAD8, "Keypad8"},
    {DIK_NUMPAD9, "Keypad9"},
    {DIK_SUBTRACT, "KeypadMinus"},
    {DIK_NUMPAD4, "Keypad4"},
    {DIK_NUMPAD5, "Keypad5"},
    {DIK_NUMPAD6, "Keypad6"},
    {DIK_ADD, "KeypadPlus"},
    {DIK_NUMPAD1, "Keypad1"},
    {DIK_NUMPAD2, "Keypad2"},
    {DIK_NUMPAD3, "Keypad3"},
    {DIK_NUMPAD0, "Keypad0"},
    {DIK_DECIMAL, "KeypadPeriod"},
    {DIK_OEM_102, "NonUSBackslash"},
    {DIK_F11, "F11"},
    {DIK_F12, "F12"},
    {DIK_NUMPADENTER, "KeypadEnter"},
    {DIK_RCONTROL, "RightCtrl"},
    {DIK_DIVIDE, "KeypadDivide"},
    {DIK_SYSRQ, "PrintScreen"},
    {DIK_RMENU, "RightAlt"},
    {DIK_PAUSE, "Pause"},
    {DIK_HOME, "Home"},
    {DIK_UP, "Up"},
    {DIK_PRIOR, "PageUp"},
    {DIK_LEFT, "Left"},
    {DIK_RIGHT, "Right"},
    {DIK_END, "End"},
    {DIK_DOWN, "Down"},
    {DIK_NEXT, "PageDown"},
    {DIK_INSERT, "Insert"},
    {DIK_DELETE, "Delete"},
    {DIK_LWIN, "LeftGui"},
    {DIK_RWIN, "RightGui"},
    {DIK_APPS, "Menu"},
};

const Named<MouseButton> mouseNames[] = {
    {MouseButton::Left, "MouseLeft"},   {MouseButton::Middle, "MouseMiddle"},
    {MouseButton::Right, "MouseRight"}, {MouseButton::X1, "MouseX1"},
    {MouseButton::X2, "MouseX2"},
};

// PadButton::Other has no row, so no name can select it.
const Named<PadButton> padNames[] = {
    {PadButton::A, "A"},
    {PadButton::B, "B"},
    {PadButton::X, "X"},
    {PadButton::Y, "Y"},
    {PadButton::Back, "Back"},
    {PadButton::Guide, "Guide"},
    {PadButton::Start, "Start"},
    {PadButton::LeftStick, "LeftStick"},
    {PadButton::RightStick, "RightStick"},
    {PadButton::LeftShoulder, "LeftShoulder"},
    {PadButton::RightShoulder, "RightShoulder"},
    {PadButton::DpadUp, "DpadUp"},
    {PadButton::DpadDown, "DpadDown"},
    {PadButton::DpadLeft, "DpadLeft"},
    {PadButton::DpadRight, "DpadRight"},
    {PadButton::LeftTrigger, "LeftTrigger"},
    {PadButton::RightTrigger, "RightTrigger"},
};

// Compares whole names without regard to case; a name that is only the beginning of another does
// not match it.
bool SameName(const std::string& a, const char* b) {
    size_t i = 0;
    // The casts are needed because tolower is undefined for negative values, which characters
    // above 127 have where char is signed.
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both must end together: for F1 against F10 the loop stops at i = 2 with a used up but b
    // still at its 0, so the names differ.
    return i == a.size() && !b[i];
}

// Writes *code only on a match, so after false the caller's value is as it was. The table is taken
// by reference to keep its length N, which the loop needs.
template <typename Code, size_t N>
bool CodeOf(const Named<Code> (&table)[N], const std::string& name, Code* code) {
    for (const Named<Code>& entry : table)
        if (SameName(name, entry.name)) {
            *code = entry.code;
            return true;
        }
    return false;
}

// Copies the names in table order, so moving rows also reorders the lists that callers get.
template <typename Code, size_t N> std::vector<std::string> NamesOf(const Named<Code> (&table)[N]) {
    std::vector<std::string> names;
    for (const Named<Code>& entry : table)
        names.push_back(entry.name);
    return names;
}

template <typename Code, size_t N> std::string NameOf(const Named<Code> (&table)[N], Code code) {
    for (const Named<Code>& entry : table)
        if (entry.code == code)
            return entry.name;
    return "";
}

} // namespace

bool KeyOfName(const std::string& name, uint8_t* code) {
    return CodeOf(keyNames, name, code);
}

bool MouseButtonOfName(const std::string& name, MouseButton* button) {
    return CodeOf(mouseNames, name, button);
}

bool PadButtonOfName(const std::string& name, PadButton* button) {
    return CodeOf(padNames, name, button);
}

std::string KeyName(uint8_t code) {
    return NameOf(keyNames, code);
}

std::string MouseButtonName(MouseButton button) {
    return NameOf(mouseNames, button);
}

std::string PadButtonName(PadButton button) {
    return NameOf(padNames, button);
}

std::vector<std::string> MouseButtonNames() {
    return NamesOf(mouseNames);
}

std::vector<std::string> PadButtonNames() {
    return NamesOf(padNames);
}

} // namespace standin
