// Reads the mouse as the game does and logs what each layer saw of the left
// button, to find where a click is lost under Wine (tests/wine/mouse_probe.sh
// clicks and counts). The game's set-up, as in its own code: a full-screen
// topmost pop-up window without a cursor, DirectDraw's exclusive full-screen
// mode of 1024 x 768 in 16-bit colour with a flipping chain, and the system
// mouse of DirectInput 8 in foreground non-exclusive mode with the DIMOUSESTATE
// format, read with GetDeviceState once a pass. The pass is the game's main
// loop in play: a message found is taken with GetMessage and dispatched; else
// the mouse is read, the page flipped and the rest of a 30 ms frame waited out
// by reading the clock in a loop through the Windows build's pacing
// (tick_yield.cpp).
//
// Each option changes one thing:
//   --seconds=N     how long to run (default 20)
//   --wait=pacer    the game's frame wait through the pacing (default)
//   --wait=sleep    Sleep(30) instead
//   --wait=spin     reading the system's GetTickCount in a loop
//   --exclusive     the mouse in exclusive mode
//   --buffered      buffered reads (GetDeviceData) beside the state
//   --no-ddraw      no DirectDraw: an ordinary window of the screen's size
//   --blits=N       N colour-keyed blits of a whole-screen picture to the back
//                   buffer each frame, as the game draws (default 0)
//   --frame-work=MS each frame computes for MS milliseconds before its flip,
//                   standing in for a slow frame (default 0)
//   --pump=remove   PeekMessage with PM_REMOVE and dispatch, no GetMessage
//   --log=FILE      where the log goes (default mouse_probe.log)
//
// The log has a line per change of the button as seen by each layer, with
// the milliseconds since the start:
//   TIME read down|up           GetDeviceState's button (the game's reads)
//   TIME data down|up           a buffered button event (--buffered)
//   TIME message down|up        WM_LBUTTONDOWN / WM_LBUTTONUP in the window
//   TIME async down|up          GetAsyncKeyState(VK_LBUTTON) at each pass
//   TIME fail HRESULT           a failed read (the device then acquired again)
// and at the end one line with how many presses each layer saw, the number
// of reads, the longest time between two reads after the first two seconds
// and the process's share of one core:
//   presses read N message N async N data N reads N longest MS cpu PERCENT
#include "../tick_yield.h"

#include <ddraw.h>
#include <dinput.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#undef GetTickCount
#undef PeekMessage

namespace {

enum class Wait { Pacer, Sleep, Spin };

struct Options {
    DWORD seconds = 20;
    Wait wait = Wait::Pacer;
    bool exclusive = false;
    bool buffered = false;
    bool ddraw = true;
    bool pumpRemove = false;
    int blits = 0;
    DWORD frameWork = 0;
    const char* log = "mouse_probe.log";
};

// One layer's view of the button: logs each change and counts the presses.
class ButtonTrace {
  public:
    explicit ButtonTrace(const char* layer) : layer_(layer) {}
    void see(FILE* log, DWORD time, bool down) {
        if (down == down_)
            return;
        down_ = down;
        if (down)
            ++presses_;
        std::fprintf(log, "%lu %s %s\n", static_cast<unsigned long>(time), layer_,
                     down ? "down" : "up");
        std::fflush(log);
    }
    int presses() const { return presses_; }

  private:
    const char* layer_;
    bool down_ = false;
    int presses_ = 0;
};

// The first passes are left out of the longest time between two reads: the
// first draws set up the renderer (under Wine, Mesa's rasteriser compiles its
// code), and the clicks come later.
constexpr DWORD kWarmUp = 2000;

FILE* logFile = NULL;
DWORD startTick = 0;
ButtonTrace messageTrace("message");

DWORD Now() {
    return GetTickCount() - startTick;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN)
        messageTrace.see(logFile, Now(), true);
    else if (message == WM_LBUTTONUP)
        messageTrace.see(logFile, Now(), false);
    else if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--seconds=", 10) == 0)
            options.seconds = static_cast<DWORD>(std::strtoul(arg + 10, NULL, 10));
        else if (std::strcmp(arg, "--wait=pacer") == 0)
            options.wait = Wait::Pacer;
        else if (std::strcmp(arg, "--wait=sleep") == 0)
            options.wait = Wait::Sleep;
        else if (std::strcmp(arg, "--wait=spin") == 0)
            options.wait = Wait::Spin;
        else if (std::strcmp(arg, "--exclusive") == 0)
            options.exclusive = true;
        else if (std::strcmp(arg, "--buffered") == 0)
            options.buffered = true;
        else if (std::strcmp(arg, "--no-ddraw") == 0)
            options.ddraw = false;
        else if (std::strcmp(arg, "--pump=remove") == 0)
            options.pumpRemove = true;
        else if (std::strncmp(arg, "--blits=", 8) == 0)
            options.blits = std::atoi(arg + 8);
        else if (std::strncmp(arg, "--frame-work=", 13) == 0)
            options.frameWork = static_cast<DWORD>(std::strtoul(arg + 13, NULL, 10));
        else if (std::strncmp(arg, "--log=", 6) == 0)
            options.log = arg + 6;
        else {
            std::fprintf(stderr, "mouse_probe: unknown option %s\n", arg);
            return false;
        }
    }
    return options.seconds > 0;
}

// The game's display: exclusive full screen, 1024 x 768 x 16, one back
// buffer, and a whole-screen picture in an off-screen surface with a colour
// key, as the game keeps its pictures.
struct Display {
    LPDIRECTDRAW directDraw = NULL;
    LPDIRECTDRAWSURFACE primary = NULL;
    LPDIRECTDRAWSURFACE back = NULL;
    LPDIRECTDRAWSURFACE picture = NULL;

    bool open(HWND window) {
        if (DirectDrawCreate(NULL, &directDraw, NULL) != DD_OK)
            return false;
        if (directDraw->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT |
                                                        DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX) !=
            DD_OK)
            return false;
        if (directDraw->SetDisplayMode(1024, 768, 16) != DD_OK)
            return false;
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        if (directDraw->CreateSurface(&desc, &primary, NULL) != DD_OK)
            return false;
        DDSCAPS backCaps;
        backCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_VIDEOMEMORY;
        if (primary->GetAttachedSurface(&backCaps, &back) != DD_OK)
            return false;

        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = 1024;
        desc.dwHeight = 768;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        if (directDraw->CreateSurface(&desc, &picture, NULL) != DD_OK)
            return false;
        DDBLTFX fill;
        std::memset(&fill, 0, sizeof(fill));
        fill.dwSize = sizeof(fill);
        fill.dwFillColor = 0x7bef;
        picture->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
        DDCOLORKEY key = {0, 0};
        picture->SetColorKey(DDCKEY_SRCBLT, &key);
        return true;
    }
    void draw(int blits) {
        for (int i = 0; i < blits && back != NULL; ++i)
            back->Blt(NULL, picture, NULL, DDBLT_KEYSRC | DDBLT_WAIT, NULL);
    }
    void flip() {
        if (primary != NULL && primary->IsLost() == DDERR_SURFACELOST)
            primary->Restore();
        if (primary != NULL)
            primary->Flip(NULL, DDFLIP_WAIT);
    }
    ~Display() {
        if (picture != NULL)
            picture->Release();
        if (back != NULL)
            back->Release();
        if (primary != NULL)
            primary->Release();
        if (directDraw != NULL)
            directDraw->Release();
    }
};

struct Mouse {
    LPDIRECTINPUT8A directInput = NULL;
    LPDIRECTINPUTDEVICE8A device = NULL;

    bool open(HWND window, const Options& options) {
        if (DirectInput8Create(GetModuleHandleA(NULL), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                               (LPVOID*)&directInput, NULL) != DI_OK)
            return false;
        if (directInput->CreateDevice(GUID_SysMouse, &device, NULL) != DI_OK)
            return false;
        device->SetDataFormat(&c_dfDIMouse);
        device->SetCooperativeLevel(
            window, DISCL_FOREGROUND | (options.exclusive ? DISCL_EXCLUSIVE : DISCL_NONEXCLUSIVE));
        if (options.buffered) {
            DIPROPDWORD size;
            size.diph.dwSize = sizeof(size);
            size.diph.dwHeaderSize = sizeof(size.diph);
            size.diph.dwObj = 0;
            size.diph.dwHow = DIPH_DEVICE;
            size.dwData = 64;
            device->SetProperty(DIPROP_BUFFERSIZE, &size.diph);
        }
        device->Acquire();
        return true;
    }
    ~Mouse() {
        if (device != NULL) {
            device->Unacquire();
            device->Release();
        }
        if (directInput != NULL)
            directInput->Release();
    }
};

void WaitFrame(const Options& options, DWORD frameStart) {
    switch (options.wait) {
    case Wait::Pacer:
        while (KastellonGetTickCount() - frameStart < 30) {
        }
        break;
    case Wait::Sleep:
        Sleep(30);
        break;
    case Wait::Spin:
        while (GetTickCount() - frameStart < 30) {
        }
        break;
    }
}

DWORD FrameStart(const Options& options) {
    return options.wait == Wait::Pacer ? KastellonGetTickCount() : GetTickCount();
}

// A slow frame's work: computing, without a call into the system.
void Compute(DWORD ms) {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    do
        QueryPerformanceCounter(&now);
    while ((now.QuadPart - start.QuadPart) * 1000 < static_cast<LONGLONG>(ms) * frequency.QuadPart);
}

// The process's processor time so far, in milliseconds.
ULONGLONG ProcessMilliseconds() {
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    const ULONGLONG k =
        (static_cast<ULONGLONG>(kernel.dwHighDateTime) << 32) | kernel.dwLowDateTime;
    const ULONGLONG u = (static_cast<ULONGLONG>(user.dwHighDateTime) << 32) | user.dwLowDateTime;
    return (k + u) / 10000;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    logFile = std::fopen(options.log, "w");
    if (logFile == NULL) {
        std::fprintf(stderr, "mouse_probe: cannot write %s\n", options.log);
        return 2;
    }

    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    windowClass.lpszClassName = "Mouse probe";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(WS_EX_TOPMOST, "Mouse probe", "Mouse probe", WS_POPUP, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                  NULL, NULL, GetModuleHandleA(NULL), NULL);
    if (window == NULL)
        return 2;
    ShowCursor(FALSE);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    Display display;
    if (options.ddraw && !display.open(window)) {
        std::fprintf(stderr, "mouse_probe: no exclusive full-screen display\n");
        return 2;
    }
    Mouse mouse;
    if (!mouse.open(window, options)) {
        std::fprintf(stderr, "mouse_probe: no DirectInput mouse\n");
        return 2;
    }

    ButtonTrace readTrace("read");
    ButtonTrace dataTrace("data");
    ButtonTrace asyncTrace("async");
    long reads = 0;
    DWORD lastRead = 0;
    DWORD longest = 0;
    const ULONGLONG cpuAtStart = ProcessMilliseconds();
    startTick = GetTickCount();
    std::fprintf(logFile, "0 start\n");
    std::fflush(logFile);
    std::printf("mouse probe: running\n");
    std::fflush(stdout);

    MSG msg;
    while (Now() < options.seconds * 1000) {
        if (options.pumpRemove) {
            if (KastellonPeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT)
                    break;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                continue;
            }
        } else if (KastellonPeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (!GetMessageA(&msg, NULL, 0, 0))
                break;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        const DWORD frameStart = FrameStart(options);

        DIMOUSESTATE state;
        const HRESULT result = mouse.device->GetDeviceState(sizeof(state), &state);
        const DWORD readTime = Now();
        if (readTime >= kWarmUp && reads > 0 && readTime - lastRead > longest)
            longest = readTime - lastRead;
        lastRead = readTime;
        ++reads;
        if (result != DI_OK) {
            std::fprintf(logFile, "%lu fail %#lx\n", static_cast<unsigned long>(Now()),
                         static_cast<unsigned long>(result));
            std::memset(&state, 0, sizeof(state));
            mouse.device->Acquire();
        }
        readTrace.see(logFile, Now(), (state.rgbButtons[0] & 0x80) != 0);
        asyncTrace.see(logFile, Now(), (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0);
        if (options.buffered) {
            DIDEVICEOBJECTDATA data[16];
            DWORD count = 16;
            if (mouse.device->GetDeviceData(sizeof(data[0]), data, &count, 0) == DI_OK) {
                for (DWORD i = 0; i < count; ++i)
                    if (data[i].dwOfs == DIMOFS_BUTTON0)
                        dataTrace.see(logFile, Now(), (data[i].dwData & 0x80) != 0);
            }
        }

        if (options.ddraw)
            display.draw(options.blits);
        Compute(options.frameWork);
        if (options.ddraw)
            display.flip();
        WaitFrame(options, frameStart);
    }

    const unsigned long cpu =
        static_cast<unsigned long>((ProcessMilliseconds() - cpuAtStart) * 100 / Now());
    char summary[160];
    std::snprintf(summary, sizeof(summary),
                  "presses read %d message %d async %d data %d reads %ld longest %lu cpu %lu%%",
                  readTrace.presses(), messageTrace.presses(), asyncTrace.presses(),
                  dataTrace.presses(), reads, static_cast<unsigned long>(longest), cpu);
    std::fprintf(logFile, "%s\n", summary);
    std::fclose(logFile);
    std::printf("%s\n", summary);
    DestroyWindow(window);
    return 0;
}
