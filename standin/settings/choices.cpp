/*
 * Turns one table of rows into the parser, the writer and the renderings of the settings, so a row
 * added to the table shows up in each of them. A row's kind picks how its text is parsed or
 * formatted, and its target, a variant of member pointers, picks the member of Settings or of its
 * Bindings that is read or written. ReadChoice and ChoiceValue are the two directions of that
 * mapping, and the README, page and help renderings walk the same rows. A new Settings is filled
 * by sending the defaults through ReadChoice, so a default obeys the same rules as a value from
 * outside.
 */
#include "choices.h"

#include <dinput.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace standin {

namespace {

using Kind = ChoiceKind;
using Group = ChoiceGroup;

// The table. A new setting is one row here and a member of Settings; a new
// action of the device is one DeviceKeys row that the device looks up by
// name.
// Read through a function, so that a Settings made while the program's
// statics are made (in any order) finds the table made.
const std::vector<Choice>& Table() {
    // Kind and target must agree: a Number or binding row whose target holds another member type
    // makes std::get throw std::bad_variant_access. In a Words row the position of a word is the
    // stored value, so reordering "fit|integer|stretch" would change what a stored 1 means.
    static const std::vector<Choice> table = {
        {"display", Group::Display, Kind::Words, "fullscreen", "fullscreen|window", 0, 0, 0,
         "Start in full screen or in a 1024 x 768 window; Alt+Return switches while the game runs, "
         "and its last choice is kept here.",
         &Settings::windowed},
        {"scale", Group::Display, Kind::Words, "fit", "fit|integer|stretch", 0, 0, 0,
         "How the picture fills the screen: fit (as large as fits, its shape kept), integer (the "
         "largest whole-number enlargement that fits, every pixel the same size; fit where not "
         "even "
         "one does) or stretch (all of the screen, its shape not kept).",
         &Settings::scale},
        {"filter", Group::Display, Kind::Words, "smooth", "smooth|sharp", 0, 0, 0,
         "How the enlarged pixels are drawn: smooth (blended into each other), or sharp (square "
         "blocks, blended only where one meets the next).",
         &Settings::filter},
        {"loudness", Group::SoundAndAiming, Kind::WholeNumber, "100", "", 0, 100, 1,
         "Loudness of everything the game plays, 0 silence to 100 as the game plays it; the "
         "amplitude is scaled by (loudness / 100) squared, so 50 is a quarter of it (12 dB down).",
         &Settings::loudness},
        {"mouse_speed", Group::SoundAndAiming, Kind::Number, "1", "", 0.1, 10, 0.1,
         "A factor on the mouse's motion: 1 moves the crosshair across the picture as far as the "
         "mouse would move a pointer across the screen, however large the picture is shown.",
         &Settings::mouseSpeed},
        {"stick_speed", Group::SoundAndAiming, Kind::WholeNumber, "1024", "", 100, 10000, 1,
         "Pixels a second the crosshair moves with a game controller's left stick pushed all the "
         "way.",
         &Settings::stickSpeed},
        {"stick_dead_zone", Group::SoundAndAiming, Kind::WholeNumber, "8000", "", 0, 29000, 100,
         "How far the stick may lean, of its 32767 at full lean, without moving the crosshair.",
         &Settings::stickDeadZone},
        {"key_pan_left", Group::Keys, Kind::Keys, "Left", "", 0, 0, 0, "Keys that pan left.",
         &Bindings::keyPanLeft},
        {"key_pan_right", Group::Keys, Kind::Keys, "Right", "", 0, 0, 0, "Keys that pan right.",
         &Bindings::keyPanRight},
        {"key_escape", Group::Keys, Kind::Keys, "Escape", "", 0, 0, 0,
         "Keys that go back to the title menu.", &Bindings::keyEscape},
        {"mouse_fire", Group::Mouse, Kind::MouseButtons, "MouseLeft", "", 0, 0, 0,
         "Mouse buttons that fire (when released).", &Bindings::mouseFire},
        {"pad_fire", Group::Controller, Kind::PadButtons, "A, RightTrigger", "", 0, 0, 0,
         "Controller buttons that fire.", &Bindings::padFire},
        {"pad_pan_left", Group::Controller, Kind::PadButtons, "LeftShoulder, DpadLeft", "", 0, 0, 0,
         "Controller buttons that pan left.", &Bindings::padPanLeft},
        {"pad_pan_right", Group::Controller, Kind::PadButtons, "RightShoulder, DpadRight", "", 0, 0,
         0, "Controller buttons that pan right.", &Bindings::padPanRight},
        {"pad_back", Group::Controller, Kind::PadButtons, "B, Back, Start", "", 0, 0, 0,
         "Controller buttons that go back to the title menu.", &Bindings::padBack},
        {"crosshair", Group::Pictures, Kind::Words, "normal", "normal|high-contrast", 0, 0, 0,
         "The crosshair: normal, or high-contrast (white with a black outline, readable on sky, "
         "stone and grass).",
         &Settings::highContrastCrosshair},
        {"key_louder", Group::Device, Kind::Keys, "Equals, KeypadPlus", "", 0, 0, 0,
         "Keys that make everything 10 louder (the loudness setting, kept).", &Bindings::keyLouder},
        {"key_quieter", Group::Device, Kind::Keys, "Minus, KeypadMinus", "", 0, 0, 0,
         "Keys that make everything 10 quieter (the loudness setting, kept).",
         &Bindings::keyQuieter},
        {"key_pause", Group::Device, Kind::Keys, "Pause, P", "", 0, 0, 0,
         "Keys that pause the game and go on (it stands still meanwhile).", &Bindings::keyPause},
        {"pad_pause", Group::Device, Kind::PadButtons, "Guide", "", 0, 0, 0,
         "Controller buttons that pause the game and go on.", &Bindings::padPause},
        {"key_screenshot", Group::Device, Kind::Keys, "F12", "", 0, 0, 0,
         "Keys that keep the picture as a PNG file in the pictures folder.",
         &Bindings::keyScreenshot},
        {"switch_display", Group::Device, Kind::DeviceKeys, "Alt+Return", "", 0, 0, 0,
         "Switch between full screen and a window.", std::monostate()},
    };
    return table;
}

// The order here is the order of the README's sections. A row whose group has no entry here would
// be left out of the README table and get an empty group name in the page's array.
const std::vector<ChoiceGroupRow> groups = {
    {Group::Display, "Display", ""},
    {Group::SoundAndAiming, "Sound and aiming", ""},
    {Group::Keys, "Keys",
     "Key names: A to Z, 0 to 9, F1 to F12, Left, Right, Up, Down, Escape, Space, Return, Tab, "
     "Backspace, Home, End, PageUp, PageDown, Insert, Delete, LeftShift, RightShift, LeftCtrl, "
     "RightCtrl, LeftAlt, RightAlt, Keypad0 to Keypad9, KeypadPlus, KeypadMinus, KeypadEnter, "
     "Comma, Period, Slash, Semicolon, Minus, Equals, ... (see the README). A key does one job; "
     "the arrows and Escape do nothing unless bound."},
    {Group::Mouse, "Mouse", "Mouse buttons: MouseLeft, MouseMiddle, MouseRight, MouseX1, MouseX2."},
    {Group::Controller, "Game controller",
     "Controller buttons: A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, "
     "RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, LeftTrigger, RightTrigger. A button "
     "does one job."},
    {Group::Pictures, "Pictures", ""},
    {Group::Device, "The device's own keys", ""},
};

// Strips blanks at both ends and keeps those inside. The carriage return is among them, so a line
// that ended in CR LF and was split at the LF leaves no stray character on its value.
std::string Trim(const std::string& text) {
    const char* blanks = " \t\r";
    const size_t begin = text.find_first_not_of(blanks);
    // Text of nothing but blanks has no first character to start from, and substr would throw if
    // given npos.
    if (begin == std::string::npos)
        return "";
    // The last kept index is inclusive, hence the + 1: for "  ab " begin is 2 and the last is 3,
    // so two characters are taken.
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

// %g drops trailing zeros and keeps six significant digits: 0.1 gives "0.1", 10000 gives "10000",
// and 1.2345678 is rounded to "1.23457". From 1000000 on it would switch to an exponent, a form
// Decimal refuses, so the ranges in the table have to stay below that.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Returns one part more than there are separators, so the list is never empty: "" gives one empty
// part and "a,,b" gives "a", "" and "b". Callers rely on this when they take words[0] or
// parts.back() without a check, and ParseList relies on the empty parts to notice a stray comma.
std::vector<std::string> Split(const std::string& value, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = value.find(separator, start);
        // On the last part `at` is npos, so the count is far too large and substr cuts it to what
        // is left of the text.
        parts.push_back(Trim(value.substr(start, at - start)));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// from_chars skips no blanks and takes no plus sign, and it reports a number too large for int as
// an error. It stops at the first character it can't use, so comparing its end with the text's end
// is what refuses "12x" or "1.5". *out is written only on success.
bool WholeNumber(const std::string& value, double low, double high, int* out) {
    int number = 0;
    const char* end = value.data() + value.size();
    auto result = std::from_chars(value.data(), end, number);
    if (value.empty() || result.ec != std::errc() || result.ptr != end || number < low ||
        number > high)
        return false;
    *out = number;
    return true;
}

// strtod alone would also take "inf", "nan", "0x10", "1e3", signs and leading blanks. Letting only
// digits and dots through first rules these out.
bool Decimal(const std::string& value, double low, double high, double* out) {
    if (value.empty() || value.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // Dots in the wrong place get past the filter and are caught here: strtod stops at the second
    // dot of "1.2.3" and converts nothing of ".", so *end is not the terminator in either case.
    if (*end || !(number >= low && number <= high))
        return false;
    *out = number;
    return true;
}

// "a or b", "a, b or c".
std::string Alternatives(const std::vector<std::string>& words, const char* quote = "") {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        // The first word is tested before the last, so a single word gets no separator. Three
        // words give "fit, integer or stretch", two give "smooth or sharp".
        text += i == 0 ? "" : i + 1 == words.size() ? " or " : ", ";
        text += quote + words[i] + quote;
    }
    return text;
}

// Reads a comma-separated list of names into codes. The codes gather in a local list that replaces
// *out only once every name is known, so a fault in the third name leaves the old binding whole.
// An empty value splits into one empty name and is refused, so a binding can't be cleared this
// way.
template <typename Code>
std::string ParseList(const std::string& setting, const std::string& value, const char* what,
                      bool (*lookup)(const std::string&, Code*), std::vector<Code>* out) {
    std::vector<Code> codes;
    for (const std::string& name : Split(value, ',')) {
        Code code;
        if (name.empty())
            return setting + " needs " + what + " names separated by commas, not '" + Shown(value) +
                   "'";
        if (!lookup(name, &code))
            return "unknown " + std::string(what) + " '" + Shown(name) + "' for " + setting;
        // Duplicates are found by code, not by spelling, and the first place in the list is kept,
        // so "A, B, A" is stored and later written as "A, B".
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    *out = codes;
    return "";
}

// The reverse of ParseList, which trims the blank after each comma again. An empty list gives "",
// which ParseList would not take back.
template <typename Code>
std::string FormatList(const std::vector<Code>& codes, std::string (*name)(Code)) {
    std::string text;
    for (Code code : codes)
        text += (text.empty() ? "" : ", ") + name(code);
    return text;
}

// The name of each kind of input, as the messages say it.
const char* InputWord(Kind kind) {
    // What is neither a key nor a mouse button counts as a controller button, so this may be asked
    // only about the three binding kinds, as its callers do.
    return kind == Kind::Keys           ? "key"
           : kind == Kind::MouseButtons ? "mouse button"
                                        : "controller button";
}

// Only quotes and backslashes are escaped. JSON allows no raw control characters inside a string,
// so the names, notes and help lines passed here must stay free of newlines and tabs.
std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

const std::vector<Choice>& Choices() {
    return Table();
}

const std::vector<ChoiceGroupRow>& ChoiceGroups() {
    return groups;
}

// Compares the exact spelling, case included. The pointer leads into the static table, so the
// caller may keep it and must not free it.
const Choice* FindChoice(const std::string& name) {
    for (const Choice& choice : Table())
        if (name == choice.name)
            return &choice;
    return nullptr;
}

// The empty target is the mark, not the kind. Code that walks the table uses this to keep rows
// without a member away from ReadChoice and ChoiceValue.
bool InFile(const Choice& choice) {
    return !std::holds_alternative<std::monostate>(choice.target);
}

// The member initialisers have already run, so each row overwrites a zero or false. The message
// ReadChoice returns is dropped here: a default that its own row refuses would leave the member at
// that initial value without a word.
Settings::Settings() {
    // Every row's default as the file writes it (each one read back without
    // a fault, as a test holds).
    for (const Choice& choice : Table())
        if (InFile(choice))
            ReadChoice(choice, choice.defaultValue, *this);
}

// Each case parses into a local or through ParseList and writes to `s` only after the whole value
// was accepted, which is how a refused value changes nothing. The member written is chosen by the
// row's target.
std::string ReadChoice(const Choice& choice, const std::string& value, Settings& s) {
    const std::string name = choice.name;
    switch (choice.kind) {
    case Kind::Words: {
        const std::vector<std::string> words = Split(choice.words, '|');
        // The value must equal a word exactly. Blanks around it are not removed here, unlike the
        // names in a binding list.
        const auto at = std::find(words.begin(), words.end(), value);
        if (at == words.end())
            return name + " needs " + Alternatives(words) + ", not '" + Shown(value) + "'";
        // The word's position is the value: "stretch" in "fit|integer|stretch" stores 2. For a
        // bool target only position 1 is true, so "fullscreen|window" sets windowed for "window",
        // and such a row needs exactly two words with the true one second.
        const int index = int(at - words.begin());
        if (auto flag = std::get_if<bool Settings::*>(&choice.target))
            s.*(*flag) = index == 1;
        else if (auto number = std::get_if<int Settings::*>(&choice.target))
            s.*(*number) = index;
        return "";
    }
    case Kind::WholeNumber: {
        int number = 0;
        if (!WholeNumber(value, choice.low, choice.high, &number))
            return name + " needs a whole number from " + Number(choice.low) + " to " +
                   Number(choice.high) + ", not '" + Shown(value) + "'";
        // A whole-number row may also be kept in a double, as stick_speed is: the text must still
        // be an integer, and only the storage differs.
        if (auto whole = std::get_if<int Settings::*>(&choice.target))
            s.*(*whole) = number;
        else if (auto real = std::get_if<double Settings::*>(&choice.target))
            s.*(*real) = number;
        return "";
    }
    case Kind::Number: {
        double number = 0;
        if (!Decimal(value, choice.low, choice.high, &number))
            return name + " needs a number from " + Number(choice.low) + " to " +
                   Number(choice.high) + ", not '" + Shown(value) + "'";
        s.*std::get<double Settings::*>(choice.target) = number;
        return "";
    }
    case Kind::Keys:
        return ParseList<uint8_t>(
            name, value, InputWord(choice.kind), KeyOfName,
            &(s.bindings.*std::get<std::vector<uint8_t> Bindings::*>(choice.target)));
    case Kind::MouseButtons:
        return ParseList<MouseButton>(
            name, value, InputWord(choice.kind), MouseButtonOfName,
            &(s.bindings.*std::get<std::vector<MouseButton> Bindings::*>(choice.target)));
    case Kind::PadButtons:
        return ParseList<PadButton>(
            name, value, InputWord(choice.kind), PadButtonOfName,
            &(s.bindings.*std::get<std::vector<PadButton> Bindings::*>(choice.target)));
    case Kind::DeviceKeys:
        break;
    }
    // Reached only by a row of fixed keys, which has no member to write to.
    return name + " is no setting of the file";
}

// Writes a value in the form ReadChoice takes, so the two switches have to be changed together
// when a kind is added.
std::string ChoiceValue(const Choice& choice, const Settings& s) {
    switch (choice.kind) {
    case Kind::Words: {
        const std::vector<std::string> words = Split(choice.words, '|');
        size_t index = 0;
        if (auto flag = std::get_if<bool Settings::*>(&choice.target))
            index = s.*(*flag) ? 1 : 0;
        else if (auto number = std::get_if<int Settings::*>(&choice.target))
            index = size_t(s.*(*number));
        // An index outside the words falls back to the first one. A negative int became a huge
        // size_t in the cast above, so this one test covers both ends: 3 or -1 for scale is
        // written as "fit".
        return index < words.size() ? words[index] : words[0];
    }
    case Kind::WholeNumber:
    case Kind::Number:
        // The target decides the format here, not the kind. stick_speed is a double and goes
        // through Number, whose six digits are enough to write its largest value, 10000, without a
        // fraction or an exponent.
        if (auto whole = std::get_if<int Settings::*>(&choice.target))
            return std::to_string(s.*(*whole));
        return Number(s.*std::get<double Settings::*>(choice.target));
    case Kind::Keys:
        return FormatList<uint8_t>(
            s.bindings.*std::get<std::vector<uint8_t> Bindings::*>(choice.target), KeyName);
    case Kind::MouseButtons:
        return FormatList<MouseButton>(
            s.bindings.*std::get<std::vector<MouseButton> Bindings::*>(choice.target),
            MouseButtonName);
    case Kind::PadButtons:
        return FormatList<PadButton>(
            s.bindings.*std::get<std::vector<PadButton> Bindings::*>(choice.target), PadButtonName);
    case Kind::DeviceKeys:
        break;
    }
    // Fixed keys can't be changed, so their value is the text in the table.
    return choice.defaultValue;
}

// Goes through the written form, so the names match the file's spelling. A binding that holds
// nothing gives a list with one empty string, because Split never returns an empty list; rows that
// aren't bindings give an empty list.
std::vector<std::string> ChoiceInputs(const Choice& choice, const Settings& settings) {
    if (choice.kind != Kind::Keys && choice.kind != Kind::MouseButtons &&
        choice.kind != Kind::PadButtons)
        return {};
    return Split(ChoiceValue(choice, settings), ',');
}

std::string ChoiceRange(const Choice& choice) {
    switch (choice.kind) {
    case Kind::Words:
        return Alternatives(Split(choice.words, '|'));
    case Kind::WholeNumber:
    case Kind::Number:
        // Low and high are both allowed values, as the parsers compare inclusively; mouse_speed
        // gives "0.1 to 10".
        return Number(choice.low) + " to " + Number(choice.high);
    case Kind::Keys:
    case Kind::MouseButtons:
    case Kind::PadButtons:
        return std::string(InputWord(choice.kind)) + " names, separated by commas";
    case Kind::DeviceKeys:
        return "fixed keys";
    }
    return "";
}

// Reads the row's default text, not a setting. One unknown modifier or key name empties the whole
// result, including chords already read, so a caller gets either all of the row's chords or none.
std::vector<KeyChord> ChordsOf(const Choice& choice) {
    std::vector<KeyChord> chords;
    for (const std::string& written : Split(choice.defaultValue, ',')) {
        KeyChord chord;
        const std::vector<std::string> parts = Split(written, '+');
        // Every part but the last is a modifier: "Alt+Return" sets alt and leaves "Return" as the
        // key. A key on its own has one part, so the loop does not run.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            if (parts[i] == "Alt")
                chord.alt = true;
            else if (parts[i] == "Ctrl")
                chord.ctrl = true;
            else if (parts[i] == "Shift")
                chord.shift = true;
            else
                return {};
        }
        if (!KeyOfName(parts.back(), &chord.key))
            return {};
        chords.push_back(chord);
    }
    return chords;
}

// The groups are the outer loop, so each row lands under its heading even if the table has it out
// of order. Words are listed through ChoiceRange, which joins them with commas and "or"; their raw
// form holds '|', which would split the Markdown cell.
std::string ChoicesReadmeTable() {
    std::string text = "| Setting | Default | Takes | What it does |\n|---|---|---|---|\n";
    for (const ChoiceGroupRow& group : groups) {
        text += "| **" + std::string(group.name) + "** | | | |\n";
        for (const Choice& choice : Table()) {
            if (choice.group != group.group)
                continue;
            std::string range = ChoiceRange(choice);
            if (!InFile(choice))
                range += " (not in the file)";
            text += "| `" + std::string(choice.name) + "` | `" + choice.defaultValue + "` | " +
                    range + " | " + choice.help + " |\n";
        }
    }
    return text;
}

std::string ChoicesPageScript() {
    // Indexed by the number of the ChoiceKind, so the order must follow the enum: Words is 0 and
    // gives "words", PadButtons is 5 and gives "pad". A kind added to the enum needs its entry at
    // the same place.
    static const char* const kinds[] = {"words",   "whole", "number",     "keys",
                                        "buttons", "pad",   "device-keys"};
    std::string text = "[\n";
    for (const Choice& choice : Table()) {
        const ChoiceGroupRow* group = nullptr;
        for (const ChoiceGroupRow& row : groups)
            if (row.group == choice.group)
                group = &row;
        std::string words;
        // Other kinds need the empty vector: Split on their empty text would return one empty
        // part, and the page would get [""] instead of [].
        for (const std::string& word :
             choice.kind == Kind::Words ? Split(choice.words, '|') : std::vector<std::string>())
            words += (words.empty() ? "" : ", ") + JsonText(word);
        // Every name a button row takes, for the page's lists.
        std::string inputs;
        // Key rows get an empty list here; only the two button kinds carry their names.
        for (const std::string& input : choice.kind == Kind::MouseButtons ? MouseButtonNames()
                                        : choice.kind == Kind::PadButtons
                                            ? PadButtonNames()
                                            : std::vector<std::string>())
            inputs += (inputs.empty() ? "" : ", ") + JsonText(input);
        // The ranges are written as bare numbers, the rest as strings, booleans and lists.
        // Comparing addresses finds the last row, which must go without a comma; this works
        // because the loop holds references into the same table that Table() returns.
        text += "  {\"name\": " + JsonText(choice.name) +
                ", \"group\": " + JsonText(group ? group->name : "") + ", \"kind\": \"" +
                kinds[int(choice.kind)] + "\", \"inFile\": " + (InFile(choice) ? "true" : "false") +
                ", \"groupNote\": " + JsonText(group ? group->note : "") +
                ", \"default\": " + JsonText(choice.defaultValue) + ", \"words\": [" + words +
                "], \"inputs\": [" + inputs + "], \"low\": " + Number(choice.low) +
                ", \"high\": " + Number(choice.high) + ", \"step\": " + Number(choice.step) +
                ", \"help\": " + JsonText(choice.help) + "}" +
                (&choice == &Table().back() ? "\n" : ",\n");
    }
    return text + "]";
}

std::string ChoicesControlsHelp(const Settings& settings) {
    std::string text = "Controls (as the settings bind them):\n";
    for (const Choice& choice : Table()) {
        if (choice.kind != Kind::Keys && choice.kind != Kind::MouseButtons &&
            choice.kind != Kind::PadButtons && choice.kind != Kind::DeviceKeys)
            continue;
        // snprintf keeps to this size, so a long list of inputs is cut rather than written past
        // the end.
        char line[160];
        // A fixed-key row has no member to ask, so its default stands in. A binding's text comes
        // from `settings`, so the help follows what the player changed.
        const std::string inputs =
            InFile(choice) ? ChoiceValue(choice, settings) : choice.defaultValue;
        // The inputs are padded to 24 columns so that the descriptions line up; a longer list
        // pushes its own description to the right.
        std::snprintf(line, sizeof line, "  %-24s %s\n", inputs.empty() ? "(none)" : inputs.c_str(),
                      choice.help);
        text += line;
    }
    return text + "The mouse aims, as do a game controller's left stick and a finger on a touch\n"
                  "screen (a tap fires).\n";
}

// Walks the bytes and counts what it emits: a plain character, a whole UTF-8 sequence or one
// escaped byte is one of the 40. An escape takes four characters, so 40 bad bytes come out as 160
// characters before the dots.
std::string Shown(const std::string& text) {
    static const char* const hex = "0123456789abcdef";
    std::string shown;
    // Writes the high half of the byte, then the low half: 0x1b gives 1 and 11, so "\x1b".
    auto escape = [&](unsigned char byte) {
        shown += "\\x";
        shown += hex[byte >> 4];
        shown += hex[byte & 15];
    };
    size_t i = 0;
    int characters = 0;
    for (; i < text.size() && characters < 40; ++characters) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f)
                escape(c);
            else
                shown += char(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence of a printable character is kept as it is;
        // anything else is escaped one byte at a time.
        const size_t length = c >= 0xc2 && c <= 0xdf   ? 2
                              : c >= 0xe0 && c <= 0xef ? 3
                              : c >= 0xf0 && c <= 0xf4 ? 4
                                                       : 0;
        // A length of 0 marks a byte that can't begin a sequence: a continuation byte, 0xc0 or
        // 0xc1 (only overlong forms) or one above 0xf4. The test against the text's size must come
        // before the loop below, which reads the following bytes.
        bool whole = length > 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        // After 0xe0 a second byte below 0xa0 would be an overlong form, and after 0xed one from
        // 0xa0 on would be a surrogate (U+D800 to U+DFFF). Neither is valid UTF-8.
        if (whole && length == 3) {
            const unsigned char second = static_cast<unsigned char>(text[i + 1]);
            whole = !(c == 0xe0 && second < 0xa0) && !(c == 0xed && second >= 0xa0);
        } else if (whole && length == 4) {
            // The same for four bytes: 0xf0 with a second byte below 0x90 is overlong, and 0xf4
            // with one from 0x90 on lies beyond U+10FFFF.
            const unsigned char second = static_cast<unsigned char>(text[i + 1]);
            whole = !(c == 0xf0 && second < 0x90) && !(c == 0xf4 && second >= 0x90);
        }
        // The C1 control characters (U+0080 to U+009F) steer terminals too.
        if (whole && length == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0)
            whole = false;
        // Only the first byte is escaped and passed over, so the next is judged afresh: 0xe2
        // followed by "A" gives "\xe2A", and 0xc2 0x9b gives "\xc2\x9b", since 0x9b can't begin a
        // sequence.
        if (!whole) {
            escape(c);
            ++i;
            continue;
        }
        shown.append(text, i, length);
        i += length;
    }
    // Bytes are left only when the count of 40 ended the loop, so a text of exactly 40 characters
    // gets no dots.
    return i < text.size() ? shown + "..." : shown;
}

} // namespace standin
