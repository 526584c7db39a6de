// Windows, window classes, the message queue, the tick count and message boxes.
#include <windows.h>

#include <standin/services.h>
#include <standin/fail.h>
#include <standin/message_trace.h>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>

struct StandinWindow {
    WNDPROC proc = nullptr;
    std::string title;
    // DestroyWindow only clears this and leaves the object in State().windows, so a handle still
    // held by the program or by a queued message can be tested instead of pointing at freed
    // memory.
    bool alive = true;
};
struct StandinInstance {};
struct StandinCursor {};

namespace {

struct Win32State {
    std::map<std::string, WNDCLASS> classes;
    std::deque<std::unique_ptr<StandinWindow>> windows;
    std::deque<MSG> queue;
    // Quitting is a flag beside the queue and not an entry in it, so that TakeMessage can hold
    // WM_QUIT back until the queue is empty.
    bool quitPosted = false;
    int quitCode = 0;
    int cursorCount = 0;
};

Win32State& State() {
    static Win32State state;
    return state;
}

StandinInstance theInstance;
std::vector<std::string>* messageTrace = nullptr;

void Trace(const char* call, const MSG* msg) {
    if (!messageTrace)
        return;
    // With a message the entry carries its number in hexadecimal: a WM_CLOSE taken by GetMessage
    // is logged as "GetMessage 0x0010".
    char text[64];
    if (msg)
        std::snprintf(text, sizeof text, "%s 0x%04X", call, msg->message);
    else
        std::snprintf(text, sizeof text, "%s", call);
    messageTrace->push_back(text);
}
StandinCursor arrowCursor;

// The main window is the oldest one still alive; once it is destroyed, the next in order of
// creation takes its place.
HWND MainWindow() {
    for (auto& window : State().windows)
        if (window->alive)
            return window.get();
    return nullptr;
}

// Takes the device's pending events; a close request from the system becomes
// WM_CLOSE for the program's window, as a window manager would send it.
void PumpDevice() {
    standin::ReadsAndClock& reads = standin::CurrentReads();
    reads.pumpEvents();
    if (reads.takeCloseRequest()) {
        if (HWND window = MainWindow())
            PostMessage(window, WM_CLOSE, 0, 0);
    }
}

// Posted messages go first and WM_QUIT comes after them, so nothing posted before the quit is
// lost. Without `remove` the message stays where it is, and the next call finds it again.
bool TakeMessage(LPMSG msg, bool remove) {
    Win32State& state = State();
    if (!state.queue.empty()) {
        *msg = state.queue.front();
        if (remove)
            state.queue.pop_front();
        return true;
    }
    if (state.quitPosted) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(state.quitCode);
        if (remove)
            state.quitPosted = false;
        return true;
    }
    return false;
}

} // namespace

namespace standin {
void TraceMessages(std::vector<std::string>* log) {
    messageTrace = log;
}
} // namespace standin

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect)
        return FALSE;
    rect->left = left;
    rect->top = top;
    rect->right = right;
    rect->bottom = bottom;
    return TRUE;
}

ATOM RegisterClass(const WNDCLASS* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc)
        return 0;
    // Registering a name again replaces its class for later windows; existing windows keep their
    // procedure, because CreateWindowEx copies it into the window.
    State().classes[windowClass->lpszClassName] = *windowClass;
    return static_cast<ATOM>(State().classes.size());
}

HWND CreateWindowEx(DWORD, LPCSTR className, LPCSTR windowName, DWORD, int, int, int, int,
                    HWND parent, HMENU, HINSTANCE, LPVOID) {
    if (parent)
        standin::Unsupported("CreateWindowEx", "child windows are not supported");
    auto found = State().classes.find(className ? className : "");
    if (found == State().classes.end())
        return nullptr;
    auto window = std::make_unique<StandinWindow>();
    window->proc = found->second.lpfnWndProc;
    window->title = windowName ? windowName : "";
    // The window joins the list before WM_CREATE is sent, because the procedure may already use
    // its handle, for example to post a message.
    State().windows.push_back(std::move(window));
    HWND handle = State().windows.back().get();
    handle->proc(handle, WM_CREATE, 0, 0);
    return handle;
}

BOOL DestroyWindow(HWND window) {
    if (!window || !window->alive)
        return FALSE;
    // The procedure gets WM_DESTROY while the window still counts as alive, so it can still post
    // to it. Clearing the mark first would make PostMessage refuse.
    window->proc(window, WM_DESTROY, 0, 0);
    window->alive = false;
    return TRUE;
}

BOOL ShowWindow(HWND, int) {
    // Windows are created hidden; the device shows its own window with the display.
    return FALSE;
}

BOOL UpdateWindow(HWND window) {
    return window && window->alive;
}

int ShowCursor(BOOL show) {
    // The game draws its own crosshair; the device never shows the system
    // pointer over the game, so only the display counter is kept.
    return show ? ++State().cursorCount : --State().cursorCount;
}

int GetSystemMetrics(int index) {
    int width = 1024, height = 768;
    // The 1024 x 768 above stands only where the display leaves the two values untouched.
    standin::CurrentDisplay().desktopSize(&width, &height);
    switch (index) {
    case SM_CXSCREEN:
        return width;
    case SM_CYSCREEN:
        return height;
    default:
        // No return follows because Unsupported ends the program.
        standin::Unsupported("GetSystemMetrics", "only SM_CXSCREEN and SM_CYSCREEN are known");
    }
}

HICON LoadIcon(HINSTANCE, LPCSTR) {
    // The program carries no icon resources.
    return nullptr;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    // The pointer itself is compared, not the characters it points to.
    if (!instance && name == IDC_ARROW)
        return &arrowCursor;
    return nullptr;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName)
        standin::Unsupported("GetModuleHandleA", "only the program's own module (NULL) is known");
    return &theInstance;
}

BOOL PeekMessage(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (window || filterMin || filterMax || removeFlags != PM_NOREMOVE)
        standin::Unsupported("PeekMessage", "only PM_NOREMOVE over every window is supported");
    // Each accepted call is logged, whether or not a message is waiting, and so without a message
    // number.
    Trace("PeekMessage", nullptr);
    PumpDevice();
    return TakeMessage(msg, false);
}

BOOL GetMessage(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (window || filterMin || filterMax)
        standin::Unsupported("GetMessage", "window and message filters are not supported");
    PumpDevice();
    // Waits by polling: new events arrive only through PumpDevice, so it must run again after each
    // sleep. The one millisecond keeps the wait from taking a whole processor core.
    while (!TakeMessage(msg, true)) {
        standin::CurrentReads().sleepMilliseconds(1);
        PumpDevice();
    }
    Trace("GetMessage", msg);
    // FALSE for WM_QUIT is what ends the usual message loop.
    return msg->message != WM_QUIT;
}

BOOL TranslateMessage(const MSG*) {
    // No keyboard messages are generated, so there is nothing to translate.
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    Trace("DispatchMessage", msg);
    // A message may outlive its window, when it was posted before DestroyWindow ran; it is dropped
    // here. WM_QUIT carries no window and is dropped the same way.
    if (!msg || !msg->hwnd || !msg->hwnd->alive)
        return 0;
    return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window || !window->alive)
        return FALSE;
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    State().queue.push_back(msg);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    State().quitPosted = true;
    // A second call before the quit is taken replaces the exit code and does not add another
    // WM_QUIT.
    State().quitCode = exitCode;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM, LPARAM) {
    // This closes the path of a close request: PumpDevice posts WM_CLOSE, DispatchMessage hands it
    // to the window's procedure, and a procedure that passes it on here has its window destroyed,
    // which sends it WM_DESTROY.
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

DWORD GetTickCount() {
    return standin::CurrentReads().ticks();
}

void Sleep(DWORD milliseconds) {
    standin::CurrentReads().sleepMilliseconds(milliseconds);
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    if (type != MB_OK)
        standin::Unsupported("MessageBoxA", "only MB_OK boxes are supported");
    standin::CurrentBoxes().messageBox(text ? text : "", caption ? caption : "");
    return IDOK;
}
