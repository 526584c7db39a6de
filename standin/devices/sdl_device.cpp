#include <standin/sdl_device.h>

#include "bare_x_box.h"
#include "frame_scaler.h"
#include "quiet_stderr.h"
#include "tick_pacer.h"
#ifndef __EMSCRIPTEN__
#include "window_icon.h"
#endif
#include <standin/pixel_convert.h>
#ifdef __EMSCRIPTEN__
#include "web_platform.h"
#endif

#include <SDL.h>

#include <dinput.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace standin {

namespace {

// SDL scancodes (USB usage codes) and the DirectInput key codes they stand for.
struct KeyCode {
    SDL_Scancode scancode;
    uint8_t code;
};

const KeyCode keyCodes[] = {
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
    {SDL_SCANCODE_1, DIK_1},
    {SDL_SCANCODE_2, DIK_2},
    {SDL_SCANCODE_3, DIK_3},
    {SDL_SCANCODE_4, DIK_4},
    {SDL_SCANCODE_5, DIK_5},
    {SDL_SCANCODE_6, DIK_6},
    {SDL_SCANCODE_7, DIK_7},
    {SDL_SCANCODE_8, DIK_8},
    {SDL_SCANCODE_9, DIK_9},
    {SDL_SCANCODE_0, DIK_0},
    {SDL_SCANCODE_MINUS, DIK_MINUS},
    {SDL_SCANCODE_EQUALS, DIK_EQUALS},
    {SDL_SCANCODE_BACKSPACE, DIK_BACK},
    {SDL_SCANCODE_TAB, DIK_TAB},
    {SDL_SCANCODE_Q, DIK_Q},
    {SDL_SCANCODE_W, DIK_W},
    {SDL_SCANCODE_E, DIK_E},
    {SDL_SCANCODE_R, DIK_R},
    {SDL_SCANCODE_T, DIK_T},
    {SDL_SCANCODE_Y, DIK_Y},
    {SDL_SCANCODE_U, DIK_U},
    {SDL_SCANCODE_I, DIK_I},
    {SDL_SCANCODE_O, DIK_O},
    {SDL_SCANCODE_P, DIK_P},
    {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
    {SDL_SCANCODE_RETURN, DIK_RETURN},
    {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
    {SDL_SCANCODE_A, DIK_A},
    {SDL_SCANCODE_S, DIK_S},
    {SDL_SCANCODE_D, DIK_D},
    {SDL_SCANCODE_F, DIK_F},
    {SDL_SCANCODE_G, DIK_G},
    {SDL_SCANCODE_H, DIK_H},
    {SDL_SCANCODE_J, DIK_J},
    {SDL_SCANCODE_K, DIK_K},
    {SDL_SCANCODE_L, DIK_L},
    {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, DIK_GRAVE},
    {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
    {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
    {SDL_SCANCODE_Z, DIK_Z},
    {SDL_SCANCODE_X, DIK_X},
    {SDL_SCANCODE_C, DIK_C},
    {SDL_SCANCODE_V, DIK_V},
    {SDL_SCANCODE_B, DIK_B},
    {SDL_SCANCODE_N, DIK_N},
    {SDL_SCANCODE_M, DIK_M},
    {SDL_SCANCODE_COMMA, DIK_COMMA},
    {SDL_SCANCODE_PERIOD, DIK_PERIOD},
    {SDL_SCANCODE_SLASH, DIK_SLASH},
    {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
    {SDL_SCANCODE_LALT, DIK_LMENU},
    {SDL_SCANCODE_SPACE, DIK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
    {SDL_SCANCODE_F1, DIK_F1},
    {SDL_SCANCODE_F2, DIK_F2},
    {SDL_SCANCODE_F3, DIK_F3},
    {SDL_SCANCODE_F4, DIK_F4},
    {SDL_SCANCODE_F5, DIK_F5},
    {SDL_SCANCODE_F6, DIK_F6},
    {SDL_SCANCODE_F7, DIK_F7},
    {SDL_SCANCODE_F8, DIK_F8},
    {SDL_SCANCODE_F9, DIK_F9},
    {SDL_SCANCODE_F10, DIK_F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
    {SDL_SCANCODE_KP_7, DIK_NUMPAD7},
    {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
    {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
    {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
    {SDL_SCANCODE_KP_4, DIK_NUMPAD4},
    {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
    {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
    {SDL_SCANCODE_KP_PLUS, DIK_ADD},
    {SDL_SCANCODE_KP_1, DIK_NUMPAD1},
    {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
    {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
    {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
    {SDL_SCANCODE_F11, DIK_F11},
    {SDL_SCANCODE_F12, DIK_F12},
    {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
    {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
    {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
    {SDL_SCANCODE_RALT, DIK_RMENU},
    {SDL_SCANCODE_PAUSE, DIK_PAUSE},
    {SDL_SCANCODE_HOME, DIK_HOME},
    {SDL_SCANCODE_UP, DIK_UP},
    {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
    {SDL_SCANCODE_LEFT, DIK_LEFT},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT},
    {SDL_SCANCODE_END, DIK_END},
    {SDL_SCANCODE_DOWN, DIK_DOWN},
    {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
    {SDL_SCANCODE_INSERT, DIK_INSERT},
    {SDL_SCANCODE_DELETE, DIK_DELETE},
    {SDL_SCANCODE_LGUI, DIK_LWIN},
    {SDL_SCANCODE_RGUI, DIK_RWIN},
    {SDL_SCANCODE_APPLICATION, DIK_APPS},
};

// The DirectInput code of a scancode; 0 for a key DirectInput has no code for.
uint8_t DirectInputCode(SDL_Scancode scancode) {
    for (const KeyCode& key : keyCodes)
        if (key.scancode == scancode)
            return key.code;
    return 0;
}

// Whether the machine has a graphics device OpenGL could draw with: a
// direct rendering node, or the device of a driver that brings its own.
// Without one, OpenGL can only draw on the processor.
bool GraphicsDeviceFound() {
    if (DIR* dri = opendir("/dev/dri")) {
        bool found = false;
        while (dirent* entry = readdir(dri))
            if (!std::strncmp(entry->d_name, "renderD", 7) ||
                !std::strncmp(entry->d_name, "card", 4))
                found = true;
        closedir(dri);
        if (found)
            return true;
    }
    return access("/dev/nvidia0", F_OK) == 0;
}

// Whether the renderer is OpenGL drawn by one of Mesa's software
// rasterisers: it then costs several times the processor time of SDL's own
// software renderer, and tens of megabytes more memory.
bool OpenGlOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString)
        return false;
    const unsigned int kGlRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                    std::strstr(name, "swrast") || std::strstr(name, "Software Rasterizer"));
}

// Asks SDL for its software renderer, with the window's pixels shown by
// the windowing system itself (not through OpenGL again). Settings the
// player made in the environment take precedence.
void PreferSoftwareRendering() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

} // namespace

struct SdlDevice::Impl {
    std::string programName;
    bool videoReady = false;
    bool videoFailureReported = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool wideTexture = false; // the texture holds 32-bit pixels, widened at present
    // Without a graphics processor the picture goes to the window's own
    // pixels (no renderer), scaled by our own scaler, which redoes only the
    // rows that changed; a frame equal to the last one is not presented.
    bool ownScaling = false;
    FrameScaler scaler;
    std::vector<uint32_t> staging;  // the scaled picture, for windows not of 32-bit XRGB
    SDL_Surface* shownOn = nullptr; // the window surface the last frame went to
    int shownWidth = 0, shownHeight = 0;
    bool repaint = true;            // the window lost its picture (shown, exposed, resized)
    bool fullscreenPending = false; // full screen is asked for after the first frame
    bool startWindowed = false;     // the display opens as a window, not full screen
    bool vsync = false;
    int width = 0, height = 0;

    // Pacing: the clock behind ticks(), the 60 Hz of waitVerticalBlank when
    // presenting does not wait for the display, and the texture's filter.
    using Clock = std::chrono::steady_clock;
    struct SteadyClock : TickPacer::Clock {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        TickPacer::Micros now() override {
            return std::chrono::duration_cast<TickPacer::Micros>(std::chrono::steady_clock::now() -
                                                                 start);
        }
        void sleepUntil(TickPacer::Micros when) override {
            std::this_thread::sleep_until(start + when);
        }
    } steadyClock;
    TickPacer pacer{steadyClock};
    Clock::time_point nextBlank{};   // the next blank of our own 60 Hz
    Clock::time_point lastPresent{}; // when the last present returned
    int quickPresents = 0;           // presents in a row far quicker than the display
    bool vsyncWaits = true;          // presenting has not been seen to skip the wait
    int scaleMode = -1;              // the texture's SDL_ScaleMode, -1 before the first frame
    PressLatch latch;                // keys and the left button, with the taps between reads
    int32_t dx = 0, dy = 0;
    bool focus = true;
    uint32_t focusLosses = 0;
    bool closeRequested = false;
    SDL_AudioDeviceID audio = 0;
    AudioCallback audioCallback;

    static void AudioThunk(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Impl*>(user);
        std::memset(stream, 0, bytes);
        self->audioCallback(reinterpret_cast<int16_t*>(stream), bytes / 4);
    }

    void grabMouse(bool grab) {
        if (window)
            SDL_SetRelativeMouseMode(grab ? SDL_TRUE : SDL_FALSE);
    }

    // Full screen: a borderless window covering the desktop, and full
    // screen where a window manager understands that. Without one (a bare X
    // server) the request changes nothing, so the window is first made to
    // cover the desktop itself.
    void enterFullscreen() {
        int desktopWidth = width, desktopHeight = height;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0)
            desktopWidth = mode.w, desktopHeight = mode.h;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, 0, 0);
        SDL_SetWindowSize(window, desktopWidth, desktopHeight);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        repaint = true;
    }

    void toggleFullscreen() {
        if (!window)
            return;
        fullscreenPending = false;
        bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (full) {
            SDL_SetWindowFullscreen(window, 0);
            SDL_SetWindowBordered(window, SDL_TRUE);
            SDL_SetWindowSize(window, width, height);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            repaint = true;
        } else {
            enterFullscreen();
        }
    }

    // Where the picture goes in a window of the given size: as large as
    // fits with its shape kept, centred, black bars around it.
    SDL_Rect pictureArea(int windowWidth, int windowHeight) const {
        SDL_Rect area{0, 0, windowWidth, windowHeight};
        if (int64_t(windowWidth) * height > int64_t(windowHeight) * width)
            area.w = int((int64_t(windowHeight) * width + height / 2) / height);
        else
            area.h = int((int64_t(windowWidth) * height + width / 2) / width);
        area.x = (windowWidth - area.w) / 2;
        area.y = (windowHeight - area.h) / 2;
        return area;
    }

    // Shows a frame on the window's own pixels; nothing when it equals the
    // last one shown and the window still holds that.
    void presentOnSurface(const uint16_t* pixels, int pitch) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface)
            return;
        const bool whole =
            repaint || surface != shownOn || surface->w != shownWidth || surface->h != shownHeight;
        const SDL_Rect area = pictureArea(surface->w, surface->h);
        if (whole) {
            if (area.w != scaler.targetWidth() || area.h != scaler.targetHeight())
                scaler.resize(width, height, area.w, area.h);
            scaler.invalidate();
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        }
        const Uint32 format = surface->format->format;
        const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
            return;
        FrameScaler::Band band;
        if (direct) {
            uint32_t* at = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                       size_t(area.y) * surface->pitch) +
                           area.x;
            band = scaler.scale(pixels, pitch, at, surface->pitch);
        } else {
            staging.resize(size_t(area.w) * area.h);
            band = scaler.scale(pixels, pitch, staging.data(), area.w * 4);
            if (!band.empty())
                SDL_ConvertPixels(area.w, band.bottom - band.top, SDL_PIXELFORMAT_ARGB8888,
                                  staging.data() + size_t(band.top) * area.w, area.w * 4, format,
                                  static_cast<uint8_t*>(surface->pixels) +
                                      size_t(area.y + band.top) * surface->pitch +
                                      size_t(area.x) * surface->format->BytesPerPixel,
                                  surface->pitch);
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        shownOn = surface;
        shownWidth = surface->w;
        shownHeight = surface->h;
        repaint = false;
        if (whole) {
            SDL_UpdateWindowSurface(window);
        } else if (!band.empty()) {
            SDL_Rect rows{area.x, area.y + band.top, area.w, band.bottom - band.top};
            SDL_UpdateWindowSurfaceRects(window, &rows, 1);
        }
    }
};

SdlDevice::SdlDevice(const std::string& programName, bool startWindowed)
    : impl_(std::make_unique<Impl>()) {
    impl_->programName = programName;
    impl_->startWindowed = startWindowed;
}

SdlDevice::~SdlDevice() {
    closeAudio();
    closeDisplay();
    if (impl_->videoReady)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

bool SdlDevice::openVideo(std::string* error) {
    if (impl_->videoReady)
        return true;
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    std::string reason;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (!asked && !(x11 && *x11) && !(wayland && *wayland))
        reason = "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        reason = std::string("cannot open a display: ") + SDL_GetError();
    // Without a display SDL falls back to drivers that show nothing; a player
    // must be told instead, unless those drivers were asked for by name.
    const char* driver = reason.empty() ? SDL_GetCurrentVideoDriver() : nullptr;
    if (reason.empty() && driver &&
        (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && !std::strcmp(asked, driver))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        reason = "cannot open a display: no X11 or Wayland display is available "
                 "(DISPLAY and WAYLAND_DISPLAY are not usable)";
    }
    if (!reason.empty()) {
        // The player learns once why no window opened.
        if (!impl_->videoFailureReported)
            std::fprintf(stderr,
                         "%s: %s; start the game from a graphical session (X11 or Wayland)\n",
                         impl_->programName.c_str(), reason.c_str());
        impl_->videoFailureReported = true;
        if (error)
            *error = reason;
        return false;
    }
    impl_->videoReady = true;
    return true;
}

void SdlDevice::desktopSize(int* width, int* height) {
    SDL_DisplayMode mode;
    if (openVideo(nullptr) && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    } else {
        *width = 1024;
        *height = 768;
    }
}

bool SdlDevice::openDisplay(int width, int height) {
    Impl& d = *impl_;
    if (d.window)
        return d.width == width && d.height == height;
    if (!openVideo(nullptr))
        return false;
#ifdef __EMSCRIPTEN__
    // In the browser the window is the page's canvas, exactly the picture's
    // size: the page scales it to the browser window (aspect kept) and
    // switches to full screen itself, since a browser allows that only on a
    // click or key of the player's.
    d.window = SDL_CreateWindow("Kastellon", 0, 0, width, height, 0);
    if (!d.window)
        return false;
#else
    // A borderless window covering the desktop, and full screen where a window
    // manager understands that: without one (a bare X server) the window
    // still covers the screen. Started windowed, an ordinary window of the
    // picture's size in the middle of the desktop.
    int desktopWidth, desktopHeight;
    desktopSize(&desktopWidth, &desktopHeight);
    if (d.startWindowed)
        d.window = SDL_CreateWindow("Kastellon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, SDL_WINDOW_ALLOW_HIGHDPI);
    else
        d.window = SDL_CreateWindow("Kastellon", 0, 0, desktopWidth, desktopHeight,
                                    SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d.window)
        return false;
    SetWindowIcon(d.window);
    // Full screen is asked for once the first frame is shown: SDL then waits
    // up to 100 ms to see whether a window manager obliges, and the title
    // need not wait for that.
    d.fullscreenPending = !d.startWindowed;
#endif

    // OpenGL where a graphics processor draws it; SDL's software renderer
    // where OpenGL would only run on the processor, which takes several
    // times the processor time for the same picture.
    // Where SDL would draw in software, the window's own pixels and our
    // scaler take its place: the same picture for a fraction of the work. A
    // renderer named in the environment (SDL's software renderer too) is
    // used as asked.
    const bool rendererChosen = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
    bool software = !rendererChosen && !GraphicsDeviceFound();
    if (!software) {
        d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!d.renderer)
            d.renderer = SDL_CreateRenderer(d.window, -1, 0);
        if (d.renderer && !rendererChosen && OpenGlOnTheProcessor(d.renderer)) {
            SDL_DestroyRenderer(d.renderer);
            d.renderer = nullptr;
            software = true;
        }
    }
    if (software) {
        PreferSoftwareRendering();
        d.width = width;
        d.height = height;
        d.ownScaling = SDL_GetWindowSurface(d.window) != nullptr;
        if (!d.ownScaling) {
            closeDisplay();
            return false;
        }
        d.vsync = false;
        d.repaint = true;
        d.focus = true;
        SDL_RaiseWindow(d.window);
        d.grabMouse(true);
        return true;
    }
    if (!d.renderer) {
        closeDisplay();
        return false;
    }
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(d.renderer, &info) == 0;
    d.vsync = known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(d.renderer, width, height);

    // The software renderer copies a texture of the window's own format
    // without converting it, and scales it on its fast path; the picture is
    // widened to 32 bits once per frame on its way into the texture. OpenGL
    // takes the 16-bit picture as it is.
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(d.window);
    d.wideTexture =
        known && !std::strcmp(info.name, "software") &&
        (windowFormat == SDL_PIXELFORMAT_RGB888 || windowFormat == SDL_PIXELFORMAT_ARGB8888);
    d.texture =
        SDL_CreateTexture(d.renderer, d.wideTexture ? windowFormat : Uint32(SDL_PIXELFORMAT_RGB565),
                          SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!d.texture) {
        closeDisplay();
        return false;
    }
    d.width = width;
    d.height = height;
    d.focus = true;
    SDL_RaiseWindow(d.window);
    d.grabMouse(true);
    return true;
}

void SdlDevice::closeDisplay() {
    Impl& d = *impl_;
    if (d.texture)
        SDL_DestroyTexture(d.texture);
    if (d.renderer)
        SDL_DestroyRenderer(d.renderer);
    if (d.window) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_DestroyWindow(d.window);
    }
    d.texture = nullptr;
    d.renderer = nullptr;
    d.window = nullptr;
    d.wideTexture = false;
    d.fullscreenPending = false;
    d.ownScaling = false;
    d.shownOn = nullptr;
    d.scaler = FrameScaler();
}

void SdlDevice::present(const uint16_t* pixels, int pitch, int width, int height) {
    Impl& d = *impl_;
    d.pacer.presented();
#ifdef __EMSCRIPTEN__
    // In the browser the frame goes onto the page's canvas directly (the
    // page scales it), in one block copy: through the window's surface each
    // frame would also be copied and made opaque pixel by pixel in script.
    // The canvas does not wait for the display: waitVerticalBlank keeps the
    // 60 Hz.
    if (d.window && PresentToCanvas(pixels, pitch, width, height)) {
        d.vsyncWaits = false;
        return;
    }
#endif
    if (d.ownScaling && width == d.width && height == d.height) {
        d.presentOnSurface(pixels, pitch);
        if (d.fullscreenPending) {
            d.fullscreenPending = false;
            d.enterFullscreen();
        }
        return;
    }
    if (!d.texture)
        return;
    // One copy into the texture, straight from the game's buffer.
    SDL_Rect area{0, 0, width, height};
    void* texels = nullptr;
    int texturePitch = 0;
    if (!d.wideTexture) {
        SDL_UpdateTexture(d.texture, &area, pixels, pitch * 2);
    } else if (SDL_LockTexture(d.texture, &area, &texels, &texturePitch) == 0) {
        for (int y = 0; y < height; y++)
            ExpandToXrgb8888(pixels + static_cast<size_t>(y) * pitch,
                             reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) +
                                                         static_cast<size_t>(y) * texturePitch),
                             width);
        SDL_UnlockTexture(d.texture);
    }
    // Shown pixel for pixel the picture needs no filter, and nearest
    // sampling is less work for a renderer that draws in software.
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(d.renderer, &scaleX, &scaleY);
    int mode = scaleX == 1.0f && scaleY == 1.0f ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (mode != d.scaleMode && SDL_SetTextureScaleMode(d.texture, SDL_ScaleMode(mode)) == 0)
        d.scaleMode = mode;
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
    SDL_RenderCopy(d.renderer, d.texture, nullptr, nullptr);
    SDL_RenderPresent(d.renderer);
    if (d.fullscreenPending) {
        d.fullscreenPending = false;
        d.enterFullscreen();
    }

    // Some drivers (software GL on a virtual X server, for one) report vsync
    // and return at once. Three presents in a row each well inside one
    // refresh of the display mean the wait is not there; waitVerticalBlank
    // keeps the 60 Hz itself from then on.
    Impl::Clock::time_point now = Impl::Clock::now();
    if (d.vsync && d.vsyncWaits) {
        SDL_DisplayMode display;
        int refresh = SDL_GetWindowDisplayMode(d.window, &display) == 0 && display.refresh_rate > 0
                          ? display.refresh_rate
                          : 60;
        auto quick = std::chrono::microseconds(750000 / refresh);
        d.quickPresents = now - d.lastPresent < quick ? d.quickPresents + 1 : 0;
        if (d.quickPresents >= 3)
            d.vsyncWaits = false;
    }
    d.lastPresent = now;
}

void SdlDevice::waitVerticalBlank() {
    Impl& d = *impl_;
    if (d.vsync && d.vsyncWaits && d.window)
        return; // presenting waits for the blank
    // A steady 60 Hz of our own: sleep until the next blank. The first wait,
    // and one that comes more than a whole period late, start the count of
    // blanks afresh from now.
    const auto period = std::chrono::microseconds(1000000 / 60);
    Impl::Clock::time_point now = Impl::Clock::now();
    if (d.nextBlank == Impl::Clock::time_point{} || now > d.nextBlank + period) {
        d.nextBlank = now + period;
        return;
    }
    std::this_thread::sleep_until(d.nextBlank);
    d.nextBlank += period;
}

void SdlDevice::pumpEvents() {
    Impl& d = *impl_;
    if (!d.videoReady)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            d.closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN)
                d.repaint = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                d.focus = true;
                d.grabMouse(true);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (d.focus)
                    ++d.focusLosses;
                d.focus = false;
                d.grabMouse(false);
                d.latch.releaseAll();
                d.dx = d.dy = 0;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                (event.key.keysym.mod & KMOD_ALT)) {
                if (!event.key.repeat)
                    d.toggleFullscreen();
                break;
            }
            // Auto-repeat is no new press.
            uint8_t code = DirectInputCode(event.key.keysym.scancode);
            if (code && !event.key.repeat)
                d.latch.key(code, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            d.dx += event.motion.xrel;
            d.dy += event.motion.yrel;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                d.latch.button(event.type == SDL_MOUSEBUTTONDOWN);
            break;
        default:
            break;
        }
    }
}

bool SdlDevice::takeCloseRequest() {
    bool requested = impl_->closeRequested;
    impl_->closeRequested = false;
    return requested;
}

bool SdlDevice::hasFocus() {
    return impl_->focus;
}

uint32_t SdlDevice::focusLosses() {
    return impl_->focusLosses;
}

uint32_t SdlDevice::displayLosses() {
    // The picture is shown in a window: its surfaces live in the program's
    // own memory and are never lost.
    return 0;
}

void SdlDevice::readKeyboard(uint8_t keys[256]) {
    pumpEvents();
    if (impl_->focus)
        impl_->latch.readKeys(keys);
    else
        std::memset(keys, 0, 256);
}

MouseRead SdlDevice::readMouse() {
    pumpEvents();
    Impl& d = *impl_;
    MouseRead read;
    if (d.focus) {
        read.dx = d.dx;
        read.dy = d.dy;
        read.leftDown = d.latch.readButton();
    }
    d.dx = d.dy = 0;
    return read;
}

uint32_t SdlDevice::ticks() {
    return static_cast<uint32_t>(impl_->pacer.read());
}

void SdlDevice::sleepMilliseconds(uint32_t ms) {
    SDL_Delay(ms);
}

bool SdlDevice::openAudio(const AudioSpec& wanted, AudioCallback callback, AudioSpec* obtained) {
    bool opened;
    {
        // The sound libraries' own complaints give way to the one line below.
        QuietStderr quiet;
        opened = openAudioDevice(wanted, std::move(callback), obtained);
    }
    if (!opened)
        std::fprintf(stderr, "%s: no sound device could be opened (%s); playing without sound\n",
                     impl_->programName.c_str(), SDL_GetError());
    return opened;
}

bool SdlDevice::openAudioDevice(const AudioSpec& wanted, AudioCallback callback,
                                AudioSpec* obtained) {
    Impl& d = *impl_;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = wanted.rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(wanted.channels);
    want.samples = static_cast<Uint16>(wanted.frames);
    want.callback = &Impl::AudioThunk;
    want.userdata = &d;
    SDL_AudioSpec have{};
    d.audioCallback = std::move(callback);
    d.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d.audio == 0) {
        d.audioCallback = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (obtained) {
        obtained->rate = have.freq;
        obtained->channels = have.channels;
        obtained->frames = have.samples;
    }
    SDL_PauseAudioDevice(d.audio, 0);
    return true;
}

void SdlDevice::closeAudio() {
    Impl& d = *impl_;
    if (d.audio) {
        SDL_CloseAudioDevice(d.audio);
        d.audio = 0;
        d.audioCallback = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlDevice::messageBox(const std::string& text, const std::string& caption) {
    Impl& d = *impl_;
    // Without a display no box can be shown, and the player has been told
    // why in one line already.
    if (d.videoFailureReported)
        return;
    // The player needs the pointer to close the box.
    d.grabMouse(false);
    BareXBox placement(caption); // centred and with the keyboard without a window manager
    int shown =
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), d.window);
    // SDL draws the box in a child process that can fail where a second try
    // does not; without the game's window as its parent the box depends on
    // nothing of the game's display.
    if (shown != 0)
        shown =
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
    if (shown != 0)
        std::fprintf(stderr, "%s: %s (no message box could be shown: %s)\n", caption.c_str(),
                     text.c_str(), SDL_GetError());
    // Without a window manager nobody hands the focus back once the box is
    // gone; the game's window takes it itself, and is drawn afresh where the
    // box covered it.
    if (d.window) {
        SDL_RaiseWindow(d.window);
        SDL_SetWindowInputFocus(d.window);
        d.repaint = true;
    }
    d.grabMouse(d.focus);
    d.dx = d.dy = 0;
}

} // namespace standin
