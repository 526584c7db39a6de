// Starts a program in a console of its own, waits until it shows a window,
// then sends it a console event, as a player would with Ctrl+C, Ctrl+Break
// or by closing the console's window, and waits for it to end.
//   console_event ctrl-c|ctrl-break|close PROGRAM [ARGUMENTS...]
// Ctrl+C goes to the console's programs through the system
// (GenerateConsoleCtrlEvent). Wine 8 sends no other event that way and has
// no console window to close: those are delivered the way Windows delivers
// every console event, by a thread started in the program at the system's
// CtrlRoutine, which runs its handlers. (After a close event's handlers,
// Windows ends the program; Wine does not.)
// Prints what happened; the exit code is the program's, or 90 when it did
// not end within 30 seconds of the event (it is then ended), 91 when it
// showed no window within 90 seconds, 92 when the event could not be sent.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// This program stays: the event is for the one it started.
BOOL WINAPI Stay(DWORD) {
    return TRUE;
}

// Quotes one argument for CommandLineToArgvW.
std::wstring Quoted(const wchar_t* argument) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t* c = argument; *c; ++c) {
        if (*c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(*c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(*c);
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

struct WindowSearch {
    DWORD process;
    bool found;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM data) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && IsWindowVisible(window)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

bool ShowsWindow(DWORD process) {
    WindowSearch search = {process, false};
    EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Ctrl+C to every program of the console, as the keys do (this one stays);
// the others to the program alone, through the system's CtrlRoutine.
bool Send(DWORD event, HANDLE process) {
    if (event == CTRL_C_EVENT)
        return GenerateConsoleCtrlEvent(event, 0) != FALSE;
    const FARPROC routine = GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine");
    if (!routine)
        return false;
    HANDLE thread = CreateRemoteThread(
        process, nullptr, 0,
        reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(routine)),
        reinterpret_cast<void*>(uintptr_t(event)), 0, nullptr);
    if (!thread)
        return false;
    CloseHandle(thread);
    return true;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    const wchar_t* const names[] = {L"ctrl-c", L"ctrl-break", L"close"};
    const DWORD events[] = {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT};
    int which = -1;
    for (int i = 0; i < 3 && count >= 3; ++i)
        if (std::wcscmp(argv[1], names[i]) == 0)
            which = i;
    if (which < 0) {
        std::fprintf(stderr,
                     "usage: console_event ctrl-c|ctrl-break|close PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    std::wstring commandLine;
    for (int i = 2; i < count; ++i)
        commandLine += (i > 2 ? L" " : L"") + Quoted(argv[i]);

    // A console of our own, which the program finds as its parent's; what
    // this program prints goes to the standard output it was given.
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    FreeConsole();
    if (!AllocConsole()) {
        std::fprintf(stderr, "no console: error %lu\n", GetLastError());
        return 2;
    }
    SetStdHandle(STD_OUTPUT_HANDLE, output);
    SetConsoleCtrlHandler(Stay, TRUE);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("cannot start %ls: error %lu\n", argv[2], GetLastError());
        return 2;
    }
    CloseHandle(process.hThread);

    int status = 91;
    for (int waited = 0; waited < 900; ++waited) {
        if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) {
            std::printf("the program ended before it showed a window\n");
            status = 2;
            break;
        }
        if (ShowsWindow(process.dwProcessId)) {
            status = 0;
            break;
        }
    }
    if (status == 0) {
        Sleep(1000); // into the title's loop
        if (!Send(events[which], process.hProcess)) {
            std::printf("cannot send the event: error %lu\n", GetLastError());
            status = 92;
        } else if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
            std::printf("%ls did not end after %ls\n", argv[2], argv[1]);
            status = 90;
        } else {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            std::printf("%ls ended after %ls with status %lu\n", argv[2], argv[1], code);
            status = int(code);
        }
    } else if (status == 91) {
        std::printf("%ls showed no window\n", argv[2]);
    }
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    LocalFree(argv);
    return status;
}
