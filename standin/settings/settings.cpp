/*
 * Turns settings text into values and back without losing anything the player wrote. SettingsFile
 * keeps the raw lines beside the settings parsed from them, and for each setting the line that
 * gave its value. An edit replaces only the characters of one value, then parses the whole text
 * again, so lines, settings and line numbers stay in step. SettingsStore puts this on disk: it
 * loads the file once, and for a change it reads the file again, edits it, writes it and only then
 * adopts the result. A store that has failed to read or write stops writing for good.
 */
#include "settings.h"
#include "settings_place.h"

#include <standin/player_choices.h>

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
    // Text of blanks alone must leave here, since substr with npos as its start would throw. Past
    // this point a last non-blank character surely exists.
    if (begin == std::string::npos)
        return "";
    size_t end = text.find_last_not_of(space);
    return text.substr(begin, end - begin + 1);
}

// The index is also the setting's place in lineOf_. A choice that InFile turns down counts as not
// found, so a line naming it is reported as an unknown setting.
int IndexOf(const std::string& name) {
    const std::vector<Choice>& choices = Choices();
    for (size_t i = 0; i < choices.size(); ++i)
        if (name == choices[i].name && InFile(choices[i]))
            return int(i);
    return -1;
}

// A line split into its parts: the name, and where its value is.
struct Line {
    enum Kind { kBlank, kSetting, kMalformed } kind = kBlank;
    std::string name, value;
    size_t valueBegin = 0, valueEnd = 0; // the value's columns, for a rewrite
};

// The comment is cut off first, so an equals sign behind a # does not make a setting. Only the
// first equals sign divides the line; later ones belong to the value. For "a = 5 # x" the name is
// "a", the value "5", valueBegin 4 and valueEnd 5, counted from 0 with the end exclusive.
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
    // The offsets found in content hold for the whole line too, because content is its beginning.
    // With no value, as in "a = # x", both become 4, the end of content, and a rewrite inserts
    // there.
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
    // The split saw the line without its three mark bytes, but set() edits the stored line, which
    // still has them.
    line.valueBegin += mark.size();
    line.valueEnd += mark.size();
    return line;
}

} // namespace

SettingsFile SettingsFile::Parse(const std::string& fileName, const std::string& text,
                                 std::vector<std::string>* problems) {
    const std::vector<Choice>& choices = Choices();
    const int count = int(choices.size());
    SettingsFile file;
    // One entry for each choice in the table, where 0 means the default. Real line numbers start
    // at 1.
    file.lineOf_.assign(choices.size(), 0);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            file.lines_.push_back(text.substr(start));
            // Remembered so that text() can give back the same bytes: "a\nb" and "a\nb\n" both
            // give two lines and differ only in this flag.
            file.finalNewline_ = false;
            break;
        }
        file.lines_.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Messages are gathered with their line numbers because shared bindings are found only after
    // all lines are read, yet may concern an early line.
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
        const Choice& choice = choices[size_t(index)];
        const std::string refused = ReadChoice(choice, line.value, file.settings_);
        if (!refused.empty()) {
            // An earlier good line for the same setting still holds.
            const int kept = file.lineOf_[size_t(index)];
            report(number, refused + "; " + line.name +
                               (kept ? " keeps " + Shown(ChoiceValue(choice, file.settings_)) +
                                           " from line " + std::to_string(kept)
                                     : std::string(" keeps its default")));
            continue;
        }
        // Reached only by an accepted value, so when a setting is given twice the last good line
        // wins and its number is the one kept.
        file.lineOf_[size_t(index)] = number;
    }
    // No input may do two jobs: of two bindings of one kind of input that
    // share one, the one given later in the file goes back to its default,
    // until none share.
    for (bool shared = true; shared;) {
        shared = false;
        for (int a = 0; a < count && !shared; ++a)
            for (int b = a + 1; b < count && !shared; ++b) {
                if (choices[a].kind != choices[b].kind)
                    continue;
                const std::vector<std::string> inputsA = ChoiceInputs(choices[a], file.settings_);
                const std::vector<std::string> inputsB = ChoiceInputs(choices[b], file.settings_);
                for (const std::string& input : inputsA) {
                    if (std::find(inputsB.begin(), inputsB.end(), input) == inputsB.end())
                        continue;
                    const bool bLater = file.lineOf_[b] > file.lineOf_[a];
                    const Choice& undone = choices[bLater ? b : a];
                    const Choice& kept = choices[bLater ? a : b];
                    report(file.lineOf_[bLater ? b : a], input + " is bound to both " + kept.name +
                                                             " and " + undone.name + "; " +
                                                             undone.name + " keeps its default");
                    ReadChoice(undone, undone.defaultValue, file.settings_);
                    // Cleared only after the report above has used the number. From here on the
                    // setting counts as a default, in later rounds and in lineOf().
                    file.lineOf_[bLater ? b : a] = 0;
                    shared = true;
                    break;
                }
            }
    }
    // The sort is stable so that messages about the same line stay in the order they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    if (problems)
        for (const auto& problem : found)
            problems->push_back(problem.second);
    return file;
}

namespace {

// `text` as comment lines of at most 78 columns.
std::string Comment(const std::string& text) {
    std::string lines, line = "#";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 78 columns include the # and the space before the word: a line of 70 takes a word of
        // 7 letters, but not one of 8. The first test lets an overlong word stand on a line of its
        // own without an empty # line before it.
        if (line.size() > 1 && line.size() + 1 + word.size() > 78) {
            lines += line + "\n";
            line = "#";
        }
        line += " " + word;
        start = end + 1;
    }
    return lines + line + "\n";
}

} // namespace

std::string SettingsFile::DefaultText() {
    std::string text = "# Kastellon's settings: one \"name = value\" a line; # starts a comment.\n"
                       "# A setting that is missing or wrong keeps its default. The game changes\n"
                       "# only the display line (Alt+Return) and the loudness line (the loudness\n"
                       "# keys) itself, and keeps the rest as it is.\n";
    for (const ChoiceGroupRow& group : ChoiceGroups()) {
        bool heading = false;
        for (const Choice& choice : Choices()) {
            if (choice.group != group.group || !InFile(choice))
                continue;
            // The heading waits for the group's first choice that belongs in the file, so a group
            // without one leaves no trace.
            if (!heading) {
                text += "\n# ---- " + std::string(group.name) + " ----\n";
                if (group.note[0])
                    text += Comment(group.note);
                heading = true;
            }
            text +=
                "\n" + Comment(std::string(choice.help) + " Takes " + ChoiceRange(choice) + ".");
            text += std::string(choice.name) + " = " + choice.defaultValue + "\n";
        }
    }
    return text;
}

int SettingsFile::lineOf(const std::string& name) const {
    const int index = IndexOf(name);
    // A SettingsFile that did not come from Parse has an empty lineOf_, which must not be indexed.
    return index < 0 || lineOf_.empty() ? 0 : lineOf_[index];
}

void SettingsFile::set(const std::string& name, const std::string& value) {
    // Searched from the end because Parse lets the last good line win; a new value on an earlier
    // duplicate could be overruled by a later line.
    for (size_t i = lines_.size(); i-- > 0;) {
        const Line line = SplitLine(lines_, i);
        if (line.kind == Line::kSetting && line.name == name) {
            lines_[i].replace(line.valueBegin, line.valueEnd - line.valueBegin, value);
            *this = Parse("", text(), nullptr);
            return;
        }
    }
    // The added line is to end in a newline even if the old text did not: "a = 1" becomes "a =
    // 1\nb = 2\n".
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
    for (const Choice& choice : Choices())
        if (InFile(choice))
            values.emplace_back(choice.name, ChoiceValue(choice, settings_));
    return values;
}

std::string SettingsReport(const std::string& where, const SettingsFile& file) {
    std::string text = "settings file: " + where + "\n";
    for (const auto& [name, value] : file.values()) {
        const int line = file.lineOf(name);
        text += name + " = " + value + "  (" +
                (line ? "file, line " + std::to_string(line) : std::string("default")) + ")\n";
    }
    return text;
}

void ApplyPictureChoices(const Settings& settings) {
    ReplaceFile("Bilder/Objekte/Fadenkreuz.bmp",
                settings.highContrastCrosshair ? "Bilder/Objekte/Fadenkreuz_Kontrast.bmp" : "");
}

SettingsStore::SettingsStore(const std::string& path, std::vector<std::string>* problems,
                             bool writeDefaults)
    : path_(path) {
    std::string text, error;
    // Parsing empty text gives every setting its default, so each early return below leaves a
    // usable file_.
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
        // Parsed again from the written text, so that the report names the lines where the
        // defaults now stand.
        file_ = SettingsFile::Parse(path, text, nullptr);
        return;
    }
    if (!ReadTextFile(path, &text, &error)) {
        problems->push_back("cannot read " + path + " (" + error +
                            "); playing with the default settings");
        // Without this, change() would write the defaults held in memory over a file that exists
        // but could not be read.
        writable_ = false;
        return;
    }
    file_ = SettingsFile::Parse(path, text, problems);
}

bool SettingsStore::change(const std::string& name, const std::string& value,
                           std::string* problem) {
    // No message is set here, as the failure that stopped the writing was already reported.
    if (!writable_)
        return false;
    std::string text, error;
    // The lines in memory serve when the file cannot be read now, for example because it was
    // deleted during the game.
    SettingsFile current = file_;
    if (ReadTextFile(path_, &text, &error))
        current = SettingsFile::Parse(path_, text, nullptr);
    current.set(name, value);
    if (!WriteFileAtomically(path_, current.text(), &error)) {
        *problem = error + "; the settings will not be kept";
        writable_ = false;
        return false;
    }
    // Adopted only after the write succeeded, so a failed change leaves settings() as it was.
    file_ = current;
    return true;
}

} // namespace standin
