// Every choice a player has, written once: each setting of the settings file
// and each action an input does (the game's keys and buttons, and the
// device's own, such as Alt+Return), with its name, default, range or
// inputs and one line of help. The first run's settings file, --settings,
// --help's controls, the page's Settings dialog (its defaults and ranges,
// generated at build time) and the README's table are all rendered from
// these rows, so none of them can drift from another.
//
// Nothing here knows SDL, a window or the game.
#pragma once

#include "standin/input/bindings.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace standin {

// What the player chose. A new Settings holds every row's default, read
// from the table: the defaults are written there and nowhere else.
struct Settings {
    Settings();

    bool windowed = false;
    int loudness = 0;      // 0 silent .. 100 as the game plays it
    double mouseSpeed = 0; // a factor on the mouse's motion
    double stickSpeed = 0; // pixels a second, the stick pushed all the way
    int stickDeadZone = 0; // of the stick's 32767
    Bindings bindings;
    bool highContrastCrosshair = false;
    int scale = 0;  // PictureScale: the words of the scale row, in order
    int filter = 0; // PictureFilter: the words of the filter row, in order
};

// The groups the rows are shown in, in this order.
enum class ChoiceGroup : uint8_t {
    Display,
    SoundAndAiming,
    Keys,
    Mouse,
    Controller,
    Pictures,
    Device
};

// What a row's value is.
enum class ChoiceKind : uint8_t {
    Words,        // one of the words in `words` (a bool: the second word is true)
    WholeNumber,  // from `low` to `high`
    Number,       // a decimal number from `low` to `high`
    Keys,         // key names, separated by commas
    MouseButtons, // mouse button names
    PadButtons,   // controller button names
    DeviceKeys,   // a fixed key chord the device handles itself (not in the file)
};

// Where a setting's value goes in Settings (none for a device's fixed keys).
using ChoiceTarget =
    std::variant<std::monostate, bool Settings::*, int Settings::*, double Settings::*,
                 std::vector<uint8_t> Bindings::*, std::vector<MouseButton> Bindings::*,
                 std::vector<PadButton> Bindings::*>;

struct Choice {
    const char* name; // in the file, the page and the docs
    ChoiceGroup group;
    ChoiceKind kind;
    const char* defaultValue; // as written in the file
    const char* words;        // Words: the values, separated by '|'
    double low, high, step;   // the numbers' range, and the page's step
    const char* help;         // one line: what it does
    ChoiceTarget target;
};

struct ChoiceGroupRow {
    ChoiceGroup group;
    const char* name; // shown as a heading
    const char* note; // "" or a line the settings file shows under the heading
};

// Every row, in the order of the groups.
const std::vector<Choice>& Choices();
const std::vector<ChoiceGroupRow>& ChoiceGroups();
// The row named `name`, or null.
const Choice* FindChoice(const std::string& name);
// Whether the row is a line of the settings file.
bool InFile(const Choice& choice);

// Reads `value` (as written in the file) into `settings`; "" when taken,
// else the reason ("loudness needs a whole number from 0 to 100, not '101'")
// with nothing changed.
std::string ReadChoice(const Choice& choice, const std::string& value, Settings& settings);
// The value as the file writes it.
std::string ChoiceValue(const Choice& choice, const Settings& settings);
// The inputs a binding holds, by name (for two bindings that share one).
std::vector<std::string> ChoiceInputs(const Choice& choice, const Settings& settings);
// What a row takes, in words: "0 to 100", "fullscreen or window", "keys".
std::string ChoiceRange(const Choice& choice);

// A key with the modifiers held with it, for the device's own actions.
struct KeyChord {
    uint8_t key = 0; // DirectInput code
    bool alt = false, ctrl = false, shift = false;
};
// The chords of a DeviceKeys row ("Alt+Return, Ctrl+F"); empty for a
// name nobody knows.
std::vector<KeyChord> ChordsOf(const Choice& choice);

// Renderings of the table. The README's settings table (Markdown); the
// page's rows as a JavaScript array literal; --help's lines of controls.
std::string ChoicesReadmeTable();
std::string ChoicesPageScript();
// --help's controls as `settings` bind them.
std::string ChoicesControlsHelp(const Settings& settings);

// Text from outside as a message quotes it: at most 40 characters, control
// characters and bytes that are not UTF-8 escaped as \xNN.
std::string Shown(const std::string& text);

} // namespace standin
