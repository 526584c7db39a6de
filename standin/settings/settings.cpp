#include "settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace standin {

namespace {

// A settings file larger than this is not a settings file.
constexpr size_t kLargestFile = 64 * 1024;

// The blanks around names and values (a carriage return too, from files
// written with Windows line ends).
const char* const kBlanks = " \t\r";

std::string Trim(const std::string& text) {
    const char* space = kBlanks;
    size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos)
        return "";
    size_t end = text.find_last_not_of(space);
    return text.substr(begin, end - begin + 1);
}

// Text from the file as a message quotes it: at most 40 characters, and no
// control character that would reach the terminal.
std::string Shown(const std::string& text) {
    std::string shown;
    for (char c : text.substr(0, 40))
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return text.size() > 40 ? shown + "..." : shown;
}

// A value is read into the settings, or refused with the reason (""
// when it was taken).
using Parser = std::string (*)(const std::string& value, Settings& settings);
using Formatter = std::string (*)(const Settings& settings);

bool WholeNumber(const std::string& value, int low, int high, int* out) {
    int number = 0;
    const char* end = value.data() + value.size();
    auto result = std::from_chars(value.data(), end, number);
    if (value.empty() || result.ec != std::errc() || result.ptr != end || number < low ||
        number > high)
        return false;
    *out = number;
    return true;
}

bool Decimal(const std::string& value, double low, double high, double* out) {
    if (value.empty() || value.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (*end || !(number >= low && number <= high))
        return false;
    *out = number;
    return true;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A binding's value: names separated by commas.
std::vector<std::string> Names(const std::string& value) {
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        size_t comma = value.find(',', start);
        names.push_back(Trim(value.substr(start, comma - start)));
        if (comma == std::string::npos)
            return names;
        start = comma + 1;
    }
}

template <typename Code>
std::string ParseList(const std::string& setting, const std::string& value, const char* what,
                      bool (*lookup)(const std::string&, Code*), std::vector<Code>* out) {
    std::vector<Code> codes;
    for (const std::string& name : Names(value)) {
        Code code;
        if (name.empty())
            return setting + " needs " + what + " names separated by commas, not '" + Shown(value) +
                   "'";
        if (!lookup(name, &code))
            return "unknown " + std::string(what) + " '" + Shown(name) + "' for " + setting;
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    *out = codes;
    return "";
}

template <typename Code>
std::string FormatList(const std::vector<Code>& codes, std::string (*name)(Code)) {
    std::string text;
    for (Code code : codes)
        text += (text.empty() ? "" : ", ") + name(code);
    return text;
}

struct Definition {
    const char* name;
    const char* help; // the comment above its line in a new file
    Parser parse;
    Formatter format;
    int group; // bindings of one device share a group: no input in two of them
    // The inputs a binding holds, as names (for telling two bindings apart).
    std::vector<std::string> (*inputs)(const Settings& settings);
};

#define KEY_BINDING(setting, member)                                                               \
    [](const std::string& value, Settings& s) {                                                    \
        return ParseList<uint8_t>(setting, value, "key", KeyOfName, &s.bindings.member);           \
    },                                                                                             \
        [](const Settings& s) { return FormatList<uint8_t>(s.bindings.member, KeyName); }, 1,      \
        [](const Settings& s) { return Names(FormatList<uint8_t>(s.bindings.member, KeyName)); }

#define PAD_BINDING(setting, member)                                                               \
    [](const std::string& value, Settings& s) {                                                    \
        return ParseList<PadButton>(setting, value, "controller button", PadButtonOfName,          \
                                    &s.bindings.member);                                           \
    },                                                                                             \
        [](const Settings& s) { return FormatList<PadButton>(s.bindings.member, PadButtonName); }, \
        2, [](const Settings& s) {                                                                 \
            return Names(FormatList<PadButton>(s.bindings.member, PadButtonName));                 \
        }

const Definition definitions[] = {
    {"display",
     "Start in full screen or in a 1024 x 768 window: fullscreen or window.\n"
     "Alt+Enter switches while the game runs, and its last choice is kept here.",
     [](const std::string& value, Settings& s) -> std::string {
         if (value != "fullscreen" && value != "window")
             return "display needs fullscreen or window, not '" + Shown(value) + "'";
         s.windowed = value == "window";
         return "";
     },
     [](const Settings& s) -> std::string { return s.windowed ? "window" : "fullscreen"; }, 0,
     nullptr},
    {"loudness",
     "Loudness of everything the game plays: 0 (silence) to 100 (as the game\n"
     "plays it). The sound's amplitude is scaled by (loudness / 100) squared,\n"
     "so 50 is a quarter of the amplitude (12 dB quieter).",
     [](const std::string& value, Settings& s) -> std::string {
         if (!WholeNumber(value, 0, 100, &s.loudness))
             return "loudness needs a whole number from 0 to 100, not '" + Shown(value) + "'";
         return "";
     },
     [](const Settings& s) { return std::to_string(s.loudness); }, 0, nullptr},
    {"mouse_speed",
     "The mouse's speed: a factor on its motion, 0.1 to 10 (1 moves the\n"
     "crosshair one pixel for each pixel the mouse reports).",
     [](const std::string& value, Settings& s) -> std::string {
         if (!Decimal(value, 0.1, 10, &s.mouseSpeed))
             return "mouse_speed needs a number from 0.1 to 10, not '" + Shown(value) + "'";
         return "";
     },
     [](const Settings& s) { return Number(s.mouseSpeed); }, 0, nullptr},
    {"stick_speed",
     "A game controller's left stick pushed all the way moves the crosshair\n"
     "this many pixels a second: 100 to 10000.",
     [](const std::string& value, Settings& s) -> std::string {
         int speed = 0;
         if (!WholeNumber(value, 100, 10000, &speed))
             return "stick_speed needs a whole number from 100 to 10000, not '" + Shown(value) +
                    "'";
         s.stickSpeed = speed;
         return "";
     },
     [](const Settings& s) { return Number(s.stickSpeed); }, 0, nullptr},
    {"stick_dead_zone",
     "How far the stick may lean without moving the crosshair, of its\n"
     "32767 at full lean: 0 to 29000.",
     [](const std::string& value, Settings& s) -> std::string {
         if (!WholeNumber(value, 0, 29000, &s.stickDeadZone))
             return "stick_dead_zone needs a whole number from 0 to 29000, not '" + Shown(value) +
                    "'";
         return "";
     },
     [](const Settings& s) { return std::to_string(s.stickDeadZone); }, 0, nullptr},
    {"key_pan_left",
     "Keys, separated by commas, that pan left, pan right and go back to the\n"
     "title menu. Names: A to Z, 0 to 9, F1 to F12, Left, Right, Up, Down,\n"
     "Escape, Space, Return, Tab, Backspace, Home, End, PageUp, PageDown,\n"
     "Insert, Delete, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt,\n"
     "RightAlt, Keypad0 to Keypad9, KeypadPlus, KeypadMinus, KeypadEnter,\n"
     "Comma, Period, Slash, Semicolon, Minus, Equals, ... (see the README).\n"
     "A key does one job; the arrows and Escape do nothing unless bound.",
     KEY_BINDING("key_pan_left", keyPanLeft)},
    {"key_pan_right", nullptr, KEY_BINDING("key_pan_right", keyPanRight)},
    {"key_escape", nullptr, KEY_BINDING("key_escape", keyEscape)},
    {"mouse_fire", "Mouse buttons that fire: MouseLeft, MouseMiddle, MouseRight, MouseX1, MouseX2.",
     [](const std::string& value, Settings& s) {
         return ParseList<MouseButton>("mouse_fire", value, "mouse button", MouseButtonOfName,
                                       &s.bindings.mouseFire);
     },
     [](const Settings& s) {
         return FormatList<MouseButton>(s.bindings.mouseFire, MouseButtonName);
     },
     0, nullptr},
    {"pad_fire",
     "A game controller's buttons that fire, pan left, pan right and go back:\n"
     "A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder,\n"
     "RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, LeftTrigger,\n"
     "RightTrigger. A button does one job.",
     PAD_BINDING("pad_fire", padFire)},
    {"pad_pan_left", nullptr, PAD_BINDING("pad_pan_left", padPanLeft)},
    {"pad_pan_right", nullptr, PAD_BINDING("pad_pan_right", padPanRight)},
    {"pad_back", nullptr, PAD_BINDING("pad_back", padBack)},
    {"crosshair", "The crosshair: normal, or high-contrast (white with a black outline).",
     [](const std::string& value, Settings& s) -> std::string {
         if (value != "normal" && value != "high-contrast")
             return "crosshair needs normal or high-contrast, not '" + Shown(value) + "'";
         s.highContrastCrosshair = value == "high-contrast";
         return "";
     },
     [](const Settings& s) -> std::string {
         return s.highContrastCrosshair ? "high-contrast" : "normal";
     },
     0, nullptr},
};

#undef KEY_BINDING
#undef PAD_BINDING

constexpr int kDefinitions = int(sizeof definitions / sizeof definitions[0]);

int IndexOf(const std::string& name) {
    for (int i = 0; i < kDefinitions; ++i)
        if (name == definitions[i].name)
            return i;
    return -1;
}

// A line split into its parts: the name, and where its value is.
struct Line {
    enum Kind { kBlank, kSetting, kMalformed } kind = kBlank;
    std::string name, value;
    size_t valueBegin = 0, valueEnd = 0; // the value's columns, for a rewrite
};

Line Split(const std::string& text) {
    Line line;
    const size_t comment = text.find('#');
    const std::string content = text.substr(0, comment);
    if (Trim(content).empty())
        return line;
    const size_t equals = content.find('=');
    if (equals == std::string::npos) {
        line.kind = Line::kMalformed;
        return line;
    }
    line.kind = Line::kSetting;
    line.name = Trim(content.substr(0, equals));
    line.value = Trim(content.substr(equals + 1));
    line.valueBegin = content.find_first_not_of(kBlanks, equals + 1);
    if (line.valueBegin == std::string::npos || line.valueBegin > content.size())
        line.valueBegin = content.size();
    line.valueEnd = line.valueBegin + line.value.size();
    return line;
}

// Line `i` of a file split into its parts; a byte order mark that an editor
// put before the first line is no part of it.
Line SplitLine(const std::vector<std::string>& lines, size_t i) {
    static const std::string mark = "\xEF\xBB\xBF";
    if (i > 0 || lines[0].compare(0, mark.size(), mark) != 0)
        return Split(lines[i]);
    Line line = Split(lines[0].substr(mark.size()));
    line.valueBegin += mark.size();
    line.valueEnd += mark.size();
    return line;
}

} // namespace

SettingsFile SettingsFile::Parse(const std::string& fileName, const std::string& text,
                                 std::vector<std::string>* problems) {
    SettingsFile file;
    file.lineOf_.assign(kDefinitions, 0);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            file.lines_.push_back(text.substr(start));
            file.finalNewline_ = false;
            break;
        }
        file.lines_.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<int, std::string>> found; // by line
    auto report = [&](int line, const std::string& what) {
        found.emplace_back(line, fileName + ":" + std::to_string(line) + ": " + what);
    };
    const Settings defaults;
    for (size_t i = 0; i < file.lines_.size(); ++i) {
        const int number = int(i) + 1;
        const Line line = SplitLine(file.lines_, i);
        if (line.kind == Line::kBlank)
            continue;
        if (line.kind == Line::kMalformed) {
            report(number, "expected 'name = value', not '" + Shown(Trim(file.lines_[i])) + "'");
            continue;
        }
        const int index = IndexOf(line.name);
        if (index < 0) {
            report(number, "unknown setting '" + Shown(line.name) + "'");
            continue;
        }
        const std::string refused = definitions[index].parse(line.value, file.settings_);
        if (!refused.empty()) {
            report(number, refused + "; " + line.name + " keeps its default");
            continue;
        }
        file.lineOf_[index] = number;
    }
    // No input may do two jobs: of two bindings that share one, the one given
    // later in the file goes back to its default, until none share.
    for (bool shared = true; shared;) {
        shared = false;
        for (int a = 0; a < kDefinitions && !shared; ++a)
            for (int b = a + 1; b < kDefinitions && !shared; ++b) {
                if (!definitions[a].group || definitions[a].group != definitions[b].group)
                    continue;
                const std::vector<std::string> inputsA = definitions[a].inputs(file.settings_);
                const std::vector<std::string> inputsB = definitions[b].inputs(file.settings_);
                for (const std::string& input : inputsA) {
                    if (std::find(inputsB.begin(), inputsB.end(), input) == inputsB.end())
                        continue;
                    const bool bLater = file.lineOf_[b] > file.lineOf_[a];
                    const int undone = bLater ? b : a, kept = bLater ? a : b;
                    report(file.lineOf_[undone],
                           input + " is bound to both " + definitions[kept].name + " and " +
                               definitions[undone].name + "; " + definitions[undone].name +
                               " keeps its default");
                    definitions[undone].parse(definitions[undone].format(defaults), file.settings_);
                    file.lineOf_[undone] = 0;
                    shared = true;
                    break;
                }
            }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    if (problems)
        for (const auto& problem : found)
            problems->push_back(problem.second);
    return file;
}

std::string SettingsFile::DefaultText() {
    const Settings defaults;
    std::string text = "# Kastellon's settings: one \"name = value\" a line; # starts a comment.\n"
                       "# A setting that is missing or wrong keeps its default. The game changes\n"
                       "# only the display line itself (Alt+Enter) and keeps the rest as it is.\n";
    for (const Definition& definition : definitions) {
        if (definition.help) {
            text += "\n";
            std::string help = definition.help;
            size_t start = 0;
            while (start <= help.size()) {
                size_t end = help.find('\n', start);
                if (end == std::string::npos)
                    end = help.size();
                text += "# " + help.substr(start, end - start) + "\n";
                start = end + 1;
            }
        }
        text += std::string(definition.name) + " = " + definition.format(defaults) + "\n";
    }
    return text;
}

int SettingsFile::lineOf(const std::string& name) const {
    const int index = IndexOf(name);
    return index < 0 || lineOf_.empty() ? 0 : lineOf_[index];
}

void SettingsFile::set(const std::string& name, const std::string& value) {
    for (size_t i = lines_.size(); i-- > 0;) {
        const Line line = SplitLine(lines_, i);
        if (line.kind == Line::kSetting && line.name == name) {
            lines_[i].replace(line.valueBegin, line.valueEnd - line.valueBegin, value);
            *this = Parse("", text(), nullptr);
            return;
        }
    }
    if (!finalNewline_ && !lines_.empty())
        finalNewline_ = true;
    lines_.push_back(name + " = " + value);
    *this = Parse("", text(), nullptr);
}

std::string SettingsFile::text() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i];
        if (i + 1 < lines_.size() || finalNewline_)
            text += "\n";
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> SettingsFile::values() const {
    std::vector<std::pair<std::string, std::string>> values;
    for (const Definition& definition : definitions)
        values.emplace_back(definition.name, definition.format(settings_));
    return values;
}

void ApplyPictureChoices(const Settings& settings, Device& device) {
    device.replaceFile("Bilder/Objekte/Fadenkreuz.bmp",
                       settings.highContrastCrosshair ? "Bilder/Objekte/Fadenkreuz_Kontrast.bmp"
                                                      : "");
}

SettingsStore::SettingsStore(const std::string& path, std::vector<std::string>* problems,
                             bool writeDefaults)
    : path_(path) {
    std::string text, error;
    file_ = SettingsFile::Parse(path, "", nullptr);
    if (path.empty()) {
        problems->push_back("no settings file (neither XDG_CONFIG_HOME nor HOME is set); "
                            "playing with the default settings");
        writable_ = false;
        return;
    }
    if (host::FileMissing(path)) {
        // The first run: the defaults, written out for the player to edit.
        text = SettingsFile::DefaultText();
        if (!writeDefaults)
            return;
        if (!WriteFileAtomically(path, text, &error)) {
            problems->push_back(error + "; the settings will not be kept");
            writable_ = false;
            return;
        }
        file_ = SettingsFile::Parse(path, text, nullptr);
        return;
    }
    if (!ReadTextFile(path, &text, &error)) {
        problems->push_back("cannot read " + path + " (" + error +
                            "); playing with the default settings");
        writable_ = false;
        return;
    }
    file_ = SettingsFile::Parse(path, text, problems);
}

bool SettingsStore::change(const std::string& name, const std::string& value,
                           std::string* problem) {
    if (!writable_)
        return false;
    std::string text, error;
    SettingsFile current = file_;
    if (ReadTextFile(path_, &text, &error))
        current = SettingsFile::Parse(path_, text, nullptr);
    current.set(name, value);
    if (!WriteFileAtomically(path_, current.text(), &error)) {
        *problem = error + "; the settings will not be kept";
        writable_ = false;
        return false;
    }
    file_ = current;
    return true;
}

} // namespace standin
