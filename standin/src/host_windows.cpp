// The host part for Windows (host_system.h): paths are UTF-8 in the
// program and wide in every call to the system, so that a user name with
// accents works; files are opened in binary mode; a file is replaced in one
// step by MoveFileExW; the settings live in %APPDATA%\Kastellon; a close
// request from the console or from the session ending reaches the game as
// an interrupt, and the system is held until the run is over. It is
// built without the stand-in's folder of Windows-named headers, against
// the system's own, so its header is named by its place.
#include "../include/standin/host_system.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace standin::host {

namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty())
        return std::wstring();
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string Utf8(const wchar_t* text) {
    if (!text || !text[0])
        return std::string();
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return std::string();
    std::string narrow(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.pop_back(); // the terminating zero
    return narrow;
}

// The system's description of an error code, on one line.
std::string Reason(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length ? Utf8(text) : std::string();
    if (text)
        LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason.empty() ? "error " + std::to_string(code) : reason;
}

size_t LastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

// Creates `folder` and the folders above it that are missing.
bool MakeFolders(const std::string& folder, std::string* error) {
    if (folder.empty() || IsFolder(folder))
        return true;
    const size_t separator = LastSeparator(folder);
    // "C:" and "\\server\share" are not made.
    if (separator != std::string::npos && separator > 0 && folder[separator - 1] != ':' &&
        !MakeFolders(folder.substr(0, separator), error))
        return false;
    if (!CreateDirectoryW(Wide(folder).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
        *error = "cannot create " + folder + ": " + Reason(GetLastError());
        return false;
    }
    return true;
}

} // namespace

std::FILE* OpenRegularFile(const char* path, std::string* error) {
    const int descriptor = _wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor < 0) {
        if (error)
            *error = std::strerror(errno);
        return nullptr;
    }
    struct _stat64 info;
    if (_fstat64(descriptor, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        if (error)
            *error = "not a file";
        _close(descriptor);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "rb");
    if (!file) {
        if (error)
            *error = std::strerror(errno);
        _close(descriptor);
    }
    return file;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return _wfopen(Wide(path).c_str(), Wide(mode).c_str());
}

bool RenameOver(const std::string& from, const std::string& to) {
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    return false;
}

bool FileMissing(const std::string& path) {
    if (GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD code = GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

namespace {

// All of `size` bytes written to `file`; false when the system stopped
// short (GetLastError says why).
bool WriteAll(HANDLE file, const char* data, size_t size) {
    size_t written = 0;
    while (written < size) {
        DWORD step = 0;
        const DWORD chunk = DWORD(std::min<size_t>(size - written, 1 << 20));
        if (!WriteFile(file, data + written, chunk, &step, nullptr))
            return false;
        if (step == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        written += step;
    }
    return true;
}

} // namespace

bool WriteNewFile(const std::string& path, const void* data, size_t size, bool* taken,
                  std::string* error) {
    *taken = false;
    const std::wstring wide = Wide(path);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        *taken = code == ERROR_FILE_EXISTS;
        *error = "cannot create " + path + ": " + Reason(code);
        return false;
    }
    bool complete = WriteAll(file, static_cast<const char*>(data), size);
    DWORD code = GetLastError();
    if (!CloseHandle(file) && complete) {
        complete = false;
        code = GetLastError();
    }
    if (!complete) {
        *error = "cannot write " + path + ": " + Reason(code);
        DeleteFileW(wide.c_str());
    }
    return complete;
}

bool WriteInPlace(const std::string& path, const std::string& text, std::string* error) {
    const size_t separator = LastSeparator(path);
    const std::string folder = separator == std::string::npos ? "" : path.substr(0, separator);
    if (!MakeFolders(folder, error))
        return false;
    // A new file beside the old one, written through to the disk, then moved
    // over it in one step.
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = Wide(path + ".new" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(attempt));
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        *error = "cannot write in " + (folder.empty() ? std::string(".") : folder) + ": " +
                 Reason(GetLastError());
        return false;
    }
    bool complete = WriteAll(file, text.data(), text.size()) && FlushFileBuffers(file);
    DWORD code = GetLastError();
    if (!CloseHandle(file) && complete) {
        complete = false;
        code = GetLastError();
    }
    if (complete && !MoveFileExW(temporary.c_str(), Wide(path).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        complete = false;
        code = GetLastError();
    }
    if (!complete) {
        *error = "cannot write " + path + ": " + Reason(code);
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

std::string UserSettingsPath() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!appData || !appData[0])
        return "";
    return Utf8(appData) + "\\Kastellon\\settings.ini";
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ChangeFolder(const std::string& path) {
    return SetCurrentDirectoryW(Wide(path).c_str()) != 0;
}

std::vector<std::string> Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

// The sound output on Windows prints nothing of its own.
int SilenceStandardError() {
    return -1;
}

void RestoreStandardError(int) {}

namespace {

std::atomic<bool>* closeTarget = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
// Ctrl+C and Ctrl+Break reach a console program as SIGINT and SIGBREAK.
constexpr int kCloseSignals[3] = {SIGTERM, SIGINT, SIGBREAK};
using Handler = void (*)(int);
Handler savedHandlers[3] = {SIG_DFL, SIG_DFL, SIG_DFL};

extern "C" void AskClose(int signal) {
    if (closeTarget)
        *closeTarget = true;
    // The C runtime resets a handler to the default before it runs.
    std::signal(signal, AskClose);
}

} // namespace

CloseRequests::CloseRequests(std::atomic<bool>& asked) {
    asked = false;
    closeTarget = &asked;
    for (int i = 0; i < 3; ++i)
        savedHandlers[i] = std::signal(kCloseSignals[i], AskClose);
}

CloseRequests::~CloseRequests() {
    for (int i = 0; i < 3; ++i)
        if (savedHandlers[i] != SIG_ERR)
            std::signal(kCloseSignals[i], savedHandlers[i]);
    closeTarget = nullptr;
}

namespace {

// Whether the standard handle leads somewhere: a console, a file or a pipe
// given by whatever started the program.
bool Leads(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Set once the run is over and its files are written (MessageOutput::finish);
// a request that the system follows by ending the program waits for it.
HANDLE runFinished = nullptr;
// How long the system lets a console's close and a session's end wait.
constexpr DWORD kConsoleClosingWait = 4500;
constexpr DWORD kSessionEndingWait = 4500;

// Hands a request to close to whoever takes an interrupt now: SDL, which
// turns it into a quit event for the game's loop, or a message box's
// CloseRequests. False when nobody does (before the window opens).
bool AskToClose() {
    const Handler current = std::signal(SIGINT, SIG_IGN);
    std::signal(SIGINT, current);
    if (current == SIG_DFL || current == SIG_IGN || current == SIG_ERR)
        return false;
    current(SIGINT);
    return true;
}

// Ctrl+C and Ctrl+Break in the console the program attached to ask the game
// to close, as closing its window does. So does the console closing and the
// user logging off or shutting down, but the system ends the program as
// soon as this returns: it waits for the run to finish first.
BOOL WINAPI ConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        return AskToClose();
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        if (!AskToClose())
            return FALSE;
        WaitForSingleObject(runFinished, kConsoleClosingWait);
        return TRUE;
    default:
        return FALSE;
    }
}

// A program with a window hears of the session ending through its windows:
// a hidden one, on a thread of its own so that it answers while the game's
// loop is busy, asks the game to close and holds the system until the run
// is over.
LRESULT CALLBACK SessionWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION)
        return TRUE;
    if (message == WM_ENDSESSION) {
        if (wParam && AskToClose())
            WaitForSingleObject(runFinished, kSessionEndingWait);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

DWORD WINAPI WatchSession(void*) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = SessionWindow;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"Kastellon session";
    if (!RegisterClassW(&windowClass) ||
        !CreateWindowExW(0, windowClass.lpszClassName, windowClass.lpszClassName, WS_OVERLAPPED, 0,
                         0, 0, 0, nullptr, nullptr, instance, nullptr))
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}

// Listens for the console's events and the session's end for the rest of
// the process (the handlers may run while the program ends).
void WatchCloseRequests() {
    if (runFinished)
        return;
    runFinished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(ConsoleEvent, TRUE);
    if (HANDLE thread = CreateThread(nullptr, 0, WatchSession, nullptr, 0, nullptr))
        CloseHandle(thread);
}

} // namespace

MessageOutput::MessageOutput(std::string caption) : caption_(std::move(caption)) {
    const bool output = Leads(STD_OUTPUT_HANDLE);
    const bool errors = Leads(STD_ERROR_HANDLE);
    if (!output || !errors) {
        // A program with a window starts without a console: it takes the one
        // of the command prompt that started it, where there is one.
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            if (!output)
                _wfreopen(L"CONOUT$", L"w", stdout);
            if (!errors)
                _wfreopen(L"CONOUT$", L"w", stderr);
        } else if (!errors) {
            // Started from the desktop: the lines are kept in a file of
            // their own and shown in a box if the run fails.
            wchar_t folder[MAX_PATH + 1];
            wchar_t name[MAX_PATH + 1];
            if (GetTempPathW(MAX_PATH + 1, folder) && GetTempFileNameW(folder, L"kst", 0, name) &&
                _wfreopen(name, L"w+b", stderr)) {
                collected_ = Utf8(name);
                std::setvbuf(stderr, nullptr, _IONBF, 0);
            }
        }
    }
    WatchCloseRequests();
}

MessageOutput::~MessageOutput() {
    finish(0);
}

int MessageOutput::finish(int status) {
    if (finished_)
        return status;
    finished_ = true;
    std::fflush(stdout);
    std::fflush(stderr);
    // Whatever waits for the end of the run (the console closing, the
    // session ending) may let the system end the program now.
    if (runFinished)
        SetEvent(runFinished);
    if (collected_.empty())
        return status;
    std::string text;
    if (status != 0 && std::fseek(stderr, 0, SEEK_SET) == 0) {
        char buffer[1024];
        size_t got;
        while (text.size() < 16 * 1024 && (got = std::fread(buffer, 1, sizeof buffer, stderr)) > 0)
            text.append(buffer, got);
    }
    std::fclose(stderr);
    DeleteFileW(Wide(collected_).c_str());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (!text.empty())
        MessageBoxW(nullptr, Wide(text).c_str(), Wide(caption_).c_str(),
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    return status;
}

} // namespace standin::host
