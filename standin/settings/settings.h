// What a player keeps between runs: the display mode, the loudness, the
// mouse's and the stick's speeds, the bindings and the crosshair, read from
// and written to a plain text file of `name = value` lines with `#` comments.
//
// A settings file is outside input: every fault is one message naming the
// file, the line and what was wrong, that setting keeps its default and
// the rest apply. A rewrite changes only the value of the line it is asked
// to change and keeps every other line (comments, order, lines it does not
// know) as it was; it writes a new file beside the old one and renames it
// over, so a crash never leaves half a file.
//
// Nothing here knows SDL, a window or the game.
#pragma once

#include "choices.h"

#include <standin/host_system.h>

#include <string>
#include <vector>

namespace standin {

// The text of a settings file: its lines, and the settings they give.
class SettingsFile {
  public:
    // Reads `text`; `fileName` names the file in the messages, one for each
    // fault, in the order of the lines ("FILE:LINE: what was wrong").
    static SettingsFile Parse(const std::string& fileName, const std::string& text,
                              std::vector<std::string>* problems);
    // The text a first run writes: every setting at its default, each with a
    // comment that says what it does and what it takes.
    static std::string DefaultText();

    const Settings& settings() const { return settings_; }
    // The line a setting's value came from; 0 for its default.
    int lineOf(const std::string& name) const;

    // Gives the setting `name` the value `value` (as written in the file):
    // its last line takes the new value, anything else on it kept; without
    // one, a line is added at the end.
    void set(const std::string& name, const std::string& value);
    std::string text() const;

    // Every setting's name and value as written in the file, in order.
    std::vector<std::pair<std::string, std::string>> values() const;

  private:
    std::vector<std::string> lines_;
    bool finalNewline_ = true;
    Settings settings_;
    std::vector<int> lineOf_; // per setting, in the table's order
};

// The pictures a setting chooses: the stand-in hands the game the chosen
// file when it loads the one it always loads.
void ApplyPictureChoices(const Settings& settings);

// The settings file a program uses: read once at the start, and rewritten
// one line at a time when a value changes in the game. When the file cannot
// be read, or its folder cannot be written, it says so once and writes
// nothing more.
class SettingsStore {
  public:
    // Reads `path`; a missing file is written with the defaults. Each fault
    // goes to `problems` as one line.
    SettingsStore(const std::string& path, std::vector<std::string>* problems,
                  bool writeDefaults = true);

    const std::string& path() const { return path_; }
    const SettingsFile& file() const { return file_; }
    const Settings& settings() const { return file_.settings(); }

    // Changes one value in the file on disk (read again first, so that what
    // the player wrote into it meanwhile stays). False with one line in
    // `problem` when it cannot be written; from then on nothing is written.
    bool change(const std::string& name, const std::string& value, std::string* problem);

  private:
    std::string path_;
    SettingsFile file_;
    bool writable_ = true;
};

} // namespace standin
