// What differs between the systems the stand-in runs on, below the game and
// the devices: opening and replacing files, where the settings live, the
// command line's text, standard error, close requests from outside and
// where the program's messages go. The build picks one part:
// host_posix.cpp on Linux and in a browser, host_windows.cpp on Windows.
// Paths and texts are UTF-8 on every system.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace standin {

// Reads a whole (small) file; false with the reason.
bool ReadTextFile(const std::string& path, std::string* text, std::string* error);
// Writes `text` to a new file in the same folder (created when missing),
// then puts it in place of `path` (host::WriteInPlace); a settings file kept
// elsewhere through a symbolic link is rewritten where it is, and the link
// stays. False with the reason, and nothing changed.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error);

// Where the settings live on Linux: $XDG_CONFIG_HOME/kastellon/settings.ini,
// or ~/.config/kastellon/settings.ini when that is unset or not an absolute
// path; "" when neither variable helps.
std::string DefaultSettingsPath(const char* xdgConfigHome, const char* home);

} // namespace standin

namespace standin::host {

// The file at `path` opened for reading in binary mode when it is a regular
// file, else null with the reason in `error` (when given). Opening never
// blocks on a named pipe or a device.
std::FILE* OpenRegularFile(const char* path, std::string* error = nullptr);

// std::fopen of a UTF-8 path (binary unless the mode says "t").
std::FILE* OpenFile(const std::string& path, const char* mode);

// Gives the file `from` the name `to`, in place of a file named so; false
// with errno set when it cannot.
bool RenameOver(const std::string& from, const std::string& to);

// Whether nothing at all is at `path` (a file that cannot be read is not
// missing).
bool FileMissing(const std::string& path);

// Writes `text` to a new file in the folder of `path` (made, with the
// folders above it, when missing), then puts it in place of `path` in one
// step, following a symbolic link at `path` where the system has them;
// false with the reason, and `path` unchanged.
bool WriteInPlace(const std::string& path, const std::string& text, std::string* error);

// Writes `size` bytes into a new file at `path`; a file already there is
// never touched (then false with `taken` set, for another name). False with
// the reason on a fault, and nothing left behind.
bool WriteNewFile(const std::string& path, const void* data, size_t size, bool* taken,
                  std::string* error);

// The settings file of the user running the program, from the environment
// (DefaultSettingsPath on Linux, %APPDATA%\Kastellon\settings.ini on
// Windows); "" when the environment names no place for it.
std::string UserSettingsPath();

// Whether `path` is a folder, and the working folder changed to it.
bool IsFolder(const std::string& path);
bool ChangeFolder(const std::string& path);

// The program's arguments as UTF-8 (Windows hands a program its command
// line in the system's code page; this reads the Unicode one instead).
std::vector<std::string> Arguments(int argc, char** argv);

// Standard error sent nowhere, and back: the sound libraries of some systems
// print lines of their own where the player should read one of ours.
// SilenceStandardError returns what RestoreStandardError takes back.
int SilenceStandardError();
void RestoreStandardError(int saved);

// While it lives, a request from outside to end the program (an interrupt
// or termination signal; Ctrl+C or Ctrl+Break in a console) sets `asked`
// instead of ending it, for a loop that reads no window events meanwhile
// (a message box's).
class CloseRequests {
  public:
    explicit CloseRequests(std::atomic<bool>& asked);
    ~CloseRequests();
    CloseRequests(const CloseRequests&) = delete;
    CloseRequests& operator=(const CloseRequests&) = delete;
};

// Where the program's own lines (standard output and error) go for its
// whole run. Started from a terminal or with its output redirected, they go
// there. A Windows program with a window has no console of its own: it
// prints into the console of the command prompt that started it, and one
// started from the desktop shows the lines of a failed run in a box at the
// end (finish with a non-zero status).
// On Windows it also hears, for the whole run, the requests to close that
// come from outside: Ctrl+C, Ctrl+Break and the closing of that console,
// and the user logging off or shutting down. Each is handed on as an
// interrupt (SDL makes it the quit event its window's close gives), and
// where the system ends the program once it is answered, the answer waits
// (a few seconds at most) until finish is called, so that what the run
// writes at its end is whole.
class MessageOutput {
  public:
    explicit MessageOutput(std::string caption);
    ~MessageOutput();
    MessageOutput(const MessageOutput&) = delete;
    MessageOutput& operator=(const MessageOutput&) = delete;
    // The run is over with `status`; returns it.
    int finish(int status);

  private:
    std::string caption_;
    std::string collected_; // where the lines are kept for the box, if anywhere
    bool finished_ = false;
};

} // namespace standin::host
