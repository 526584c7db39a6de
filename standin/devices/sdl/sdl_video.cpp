#include "sdl_video.h"

#include "sdl_host.h"

#include <standin/pixel_convert.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace standin {

namespace {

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

// Why no usable display can be opened, or empty when one can.
std::string VideoFailure() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (!asked && !(x11 && *x11) && !(wayland && *wayland))
        return "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    // The windowing libraries SDL tries print complaints of their own (an
    // unset XDG_RUNTIME_DIR, say); the player reads SDL's reason in ours.
    int failed;
    {
        [[maybe_unused]] host::QuietStderr quiet;
        failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (failed != 0)
        return std::string("cannot open a display: ") + SDL_GetError();
    // Without a display SDL falls back to drivers that show nothing; a player
    // must be told instead, unless those drivers were asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && !std::strcmp(asked, driver))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return "cannot open a display: no X11 or Wayland display is available "
               "(DISPLAY and WAYLAND_DISPLAY are not usable)";
    }
    return std::string();
}

} // namespace

SdlVideo::SdlVideo(const std::string& programName, bool startWindowed)
    : programName_(programName), startWindowed_(startWindowed) {}

SdlVideo::~SdlVideo() {
    closeDisplay();
    if (ready_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlVideo::open(std::string* error) {
    if (ready_)
        return true;
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    const std::string reason = VideoFailure();
    if (!reason.empty()) {
        // The player learns once why no window opened.
        if (!failureReported_)
            std::fprintf(stderr,
                         "%s: %s; start the game from a graphical session (X11 or Wayland)\n",
                         programName_.c_str(), reason.c_str());
        failureReported_ = true;
        if (error)
            *error = reason;
        return false;
    }
    ready_ = true;
    return true;
}

void SdlVideo::desktopSize(int* width, int* height) {
    SDL_DisplayMode mode;
    if (open(nullptr) && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    } else {
        *width = 1024;
        *height = 768;
    }
}

bool SdlVideo::openDisplay(int width, int height) {
    if (window_)
        return width_ == width && height_ == height;
    if (!open(nullptr) || !createWindow(width, height))
        return false;
    const bool shown =
        drawOnProcessor() ? useWindowSurface(width, height) : useRenderer(width, height);
    if (!shown) {
        closeDisplay();
        return false;
    }
    show(width, height);
    return true;
}

// OpenGL where a graphics processor draws it; where OpenGL would only run on
// the processor, the window's own pixels and our scaler, the same picture for
// a fraction of the work. A renderer named in the environment (SDL's
// software renderer too) is used as asked. True when no renderer is to be
// used; otherwise the renderer is made (or failed to be).
bool SdlVideo::drawOnProcessor() {
    const bool rendererChosen = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
    if (!rendererChosen && !GraphicsDeviceFound())
        return true;
    if (vsyncWanted_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ && !rendererChosen && OpenGlOnTheProcessor(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        return true;
    }
    return false;
}

bool SdlVideo::createWindow(int width, int height) {
    int desktopWidth, desktopHeight;
    desktopSize(&desktopWidth, &desktopHeight);
    window_ = host::CreateGameWindow(width, height, desktopWidth, desktopHeight, startWindowed_,
                                     &fullscreenPending_);
    cover_.watch(window_);
    return window_ != nullptr;
}

bool SdlVideo::useWindowSurface(int width, int height) {
    PreferSoftwareRendering();
    width_ = width;
    height_ = height;
    ownScaling_ = SDL_GetWindowSurface(window_) != nullptr;
    vsync_ = false;
    repaint_ = true;
    return ownScaling_;
}

bool SdlVideo::useRenderer(int width, int height) {
    if (!renderer_)
        return false;
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
    vsync_ = known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // The picture is drawn into PlacePicture's rectangle (drawTexture), the
    // same one our own scaler and touch use; the renderer's own logical size
    // is not used, as it knows no stretching.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    // The software renderer copies a texture of the window's own format
    // without converting it, and scales it on its fast path; the picture is
    // widened to 32 bits once per frame on its way into the texture. OpenGL
    // takes the 16-bit picture as it is.
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window_);
    wideTexture_ =
        known && !std::strcmp(info.name, "software") &&
        (windowFormat == SDL_PIXELFORMAT_RGB888 || windowFormat == SDL_PIXELFORMAT_ARGB8888);
    texture_ =
        SDL_CreateTexture(renderer_, wideTexture_ ? windowFormat : Uint32(SDL_PIXELFORMAT_RGB565),
                          SDL_TEXTUREACCESS_STREAMING, width, height);
    width_ = width;
    height_ = height;
    return texture_ != nullptr;
}

void SdlVideo::show(int width, int height) {
    width_ = width;
    height_ = height;
    SDL_RaiseWindow(window_);
    grabMouse(true);
}

void SdlVideo::closeDisplay() {
    if (enlarged_)
        SDL_DestroyTexture(enlarged_);
    enlarged_ = nullptr;
    enlargedWidth_ = enlargedHeight_ = 0;
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_DestroyWindow(window_);
    }
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    cover_.forget();
    covered_ = false;
    wideTexture_ = false;
    fullscreenPending_ = false;
    ownScaling_ = false;
    shownOn_ = nullptr;
    scaler_ = FrameScaler();
    rendered_ = ChangedRows();
}

void SdlVideo::grabMouse(bool grab) {
    if (!window_)
        return;
    SDL_SetRelativeMouseMode(grab ? SDL_TRUE : SDL_FALSE);
    if (grab)
        host::MouseGrabbed();
}

void SdlVideo::windowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
        hidden_ = true;
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_EXPOSED:
        hidden_ = false;
        repaint_ = true;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        repaint_ = true;
        break;
    default:
        break;
    }
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        grabMouse(true);
    else if (event.event == SDL_WINDOWEVENT_FOCUS_LOST)
        grabMouse(false);
}

void SdlVideo::systemEvent(const SDL_Event& event) {
    bool covered = false;
    if (!cover_.read(event, &covered))
        return;
    if (covered_ && !covered)
        repaint_ = true;
    covered_ = covered;
}

void SdlVideo::regainFocus() {
    // Without a window manager nobody hands the focus back once a box is
    // gone; the game's window takes it itself, and is drawn afresh where the
    // box covered it.
    if (window_) {
        SDL_RaiseWindow(window_);
        SDL_SetWindowInputFocus(window_);
        repaint_ = true;
    }
}

// Full screen: a borderless window covering the desktop, and full screen
// where a window manager understands that. Without one (a bare X server)
// the request changes nothing, so the window is first made to cover the
// desktop itself.
void SdlVideo::enterFullscreen() {
    int desktopWidth = width_, desktopHeight = height_;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0)
        desktopWidth = mode.w, desktopHeight = mode.h;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, 0, 0);
    SDL_SetWindowSize(window_, desktopWidth, desktopHeight);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    repaint_ = true;
}

void SdlVideo::enterPendingFullscreen() {
    if (fullscreenPending_) {
        fullscreenPending_ = false;
        enterFullscreen();
    }
}

bool SdlVideo::toggleFullscreen() {
    if (!window_)
        return false;
    fullscreenPending_ = false;
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (full) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, width_, height_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        repaint_ = true;
    } else {
        enterFullscreen();
    }
    return full;
}

// Where the picture goes in a window of the given size, as the player
// chose to scale it (PlacePicture).
SDL_Rect SdlVideo::pictureArea(int windowWidth, int windowHeight) const {
    const PicturePlace place = PlacePicture(windowWidth, windowHeight, width_, height_, scale_);
    return SDL_Rect{place.left, place.top, place.width, place.height};
}

PicturePlace SdlVideo::picturePlace() const {
    if (!window_ || width_ <= 0 || height_ <= 0)
        return PicturePlace();
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    return PlacePicture(windowWidth, windowHeight, width_, height_, scale_);
}

void SdlVideo::setScaling(int scale, int filter) {
    if (scale == scale_ && filter == filter_)
        return;
    scale_ = scale;
    filter_ = filter;
    repaint_ = true;
}

void SdlVideo::toPicturePixels(int* dx, int* dy) {
    const PicturePlace place = picturePlace();
    if (place.width <= 0 || place.height <= 0)
        return;
    const float x = motionLeftX_ + float(*dx) * float(place.pictureWidth) / float(place.width);
    const float y = motionLeftY_ + float(*dy) * float(place.pictureHeight) / float(place.height);
    *dx = int(x);
    *dy = int(y);
    motionLeftX_ = x - float(*dx);
    motionLeftY_ = y - float(*dy);
}

bool SdlVideo::present(const uint16_t* pixels, int pitch, int width, int height) {
    // In the browser the frame goes onto the page's canvas directly (the
    // page scales it), in one block copy: through the window's surface each
    // frame would also be copied and made opaque pixel by pixel in script.
    // The canvas does not wait for the display: waitVerticalBlank keeps the
    // 60 Hz.
    bool unchanged = false;
    if (window_ && host::PresentDirect(pixels, pitch, width, height, &unchanged)) {
        vsyncWaits_ = false;
        return unchanged;
    }
    // A window nobody can see (minimised, hidden, covered whole) is given nothing, nor is
    // the first frame after it shows again: the game drew that frame's
    // start unseen (see hidden()); the next one is whole.
    const bool wasHidden = presentedHidden_;
    presentedHidden_ = hidden();
    bool same = true;
    if (!hidden() && !wasHidden) {
        if (ownScaling_ && width == width_ && height == height_) {
            same = presentOnSurface(pixels, pitch);
            enterPendingFullscreen();
        } else if (texture_) {
            same = presentWithRenderer(pixels, pitch, width, height);
            enterPendingFullscreen();
            if (!same)
                checkVsyncWaits();
        }
    }
    skipped_ = same;
    return same;
}

// Shows a frame on the window's own pixels; nothing when it equals the last
// one shown and the window still holds that (then true).
bool SdlVideo::presentOnSurface(const uint16_t* pixels, int pitch) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface)
        return false;
    const bool whole =
        repaint_ || surface != shownOn_ || surface->w != shownWidth_ || surface->h != shownHeight_;
    const SDL_Rect area = pictureArea(surface->w, surface->h);
    if (whole) {
        const bool sharp = filter_ == FilterSharp;
        if (area.w != scaler_.targetWidth() || area.h != scaler_.targetHeight() ||
            sharp != scaler_.sharp())
            scaler_.resize(width_, height_, area.w, area.h, sharp);
        scaler_.invalidate();
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    const Uint32 format = surface->format->format;
    const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    FrameScaler::Band band;
    if (direct) {
        uint32_t* at = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                   size_t(area.y) * surface->pitch) +
                       area.x;
        band = scaler_.scale(pixels, pitch, at, surface->pitch);
    } else {
        staging_.resize(size_t(area.w) * area.h);
        band = scaler_.scale(pixels, pitch, staging_.data(), area.w * 4);
        if (!band.empty())
            SDL_ConvertPixels(area.w, band.bottom - band.top, SDL_PIXELFORMAT_ARGB8888,
                              staging_.data() + size_t(band.top) * area.w, area.w * 4, format,
                              static_cast<uint8_t*>(surface->pixels) +
                                  size_t(area.y + band.top) * surface->pitch +
                                  size_t(area.x) * surface->format->BytesPerPixel,
                              surface->pitch);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    shownOn_ = surface;
    shownWidth_ = surface->w;
    shownHeight_ = surface->h;
    repaint_ = false;
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else if (!band.empty()) {
        SDL_Rect rows{area.x, area.y + band.top, area.w, band.bottom - band.top};
        SDL_UpdateWindowSurfaceRects(window_, &rows, 1);
    }
    return !whole && band.empty();
}

// Shows a frame through the renderer; nothing when it equals the last one
// shown and the window still holds that (then true). Only the rows that
// changed go into the texture.
bool SdlVideo::presentWithRenderer(const uint16_t* pixels, int pitch, int width, int height) {
    if (rendered_.width() != width || rendered_.height() != height)
        rendered_.resize(width, height);
    if (repaint_)
        rendered_.forget();
    repaint_ = false;
    if (!rendered_.compare(pixels, pitch))
        return true;
    const RowBand band = rendered_.band();
    uploadToTexture(pixels + static_cast<size_t>(band.top) * pitch, pitch, width, band.top,
                    band.bottom - band.top);
    rendered_.keepAll();
    drawTexture();
    return false;
}

// One copy of rows [top, top + rows) into the texture, straight from the
// game's buffer (`pixels` points at the first of them).
void SdlVideo::uploadToTexture(const uint16_t* pixels, int pitch, int width, int top, int rows) {
    SDL_Rect area{0, top, width, rows};
    void* texels = nullptr;
    int texturePitch = 0;
    if (!wideTexture_) {
        SDL_UpdateTexture(texture_, &area, pixels, pitch * 2);
    } else if (SDL_LockTexture(texture_, &area, &texels, &texturePitch) == 0) {
        for (int y = 0; y < rows; y++)
            ExpandToXrgb8888(pixels + static_cast<size_t>(y) * pitch,
                             reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) +
                                                         static_cast<size_t>(y) * texturePitch),
                             width);
        SDL_UnlockTexture(texture_);
    }
}

// The picture drawn into its place: pixel for pixel with nearest sampling
// (no filter is needed, and it is less work for a renderer that draws in
// software), sharp pixels at a whole multiple likewise, sharp pixels at any
// other size through the enlarged texture, smooth ones with linear sampling.
void SdlVideo::drawTexture() {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const SDL_Rect area = pictureArea(outputWidth, outputHeight);
    const bool wholeMultiple = area.w % width_ == 0 && area.h % height_ == 0;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const bool sharp = filter_ == FilterSharp && area.w >= width_ && area.h >= height_;
    if (!sharp || wholeMultiple || !drawSharp(area)) {
        const bool nearest = (area.w == width_ && area.h == height_) || (sharp && wholeMultiple);
        const int mode = nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        if (mode != scaleMode_ && SDL_SetTextureScaleMode(texture_, SDL_ScaleMode(mode)) == 0)
            scaleMode_ = mode;
        SDL_RenderCopy(renderer_, texture_, nullptr, &area);
    }
    SDL_RenderPresent(renderer_);
}

// Sharp pixels at a size between whole multiples: each game pixel becomes a
// block of the next whole multiple's size (nearest sampling into the
// enlarged texture), and the blocks are shrunk smoothly into place, so only
// where one block meets the next is anything blended. False where the
// renderer cannot draw into a texture.
bool SdlVideo::drawSharp(const SDL_Rect& area) {
    const int timesX = (area.w + width_ - 1) / width_, timesY = (area.h + height_ - 1) / height_;
    if (!enlarged_ || enlargedWidth_ != width_ * timesX || enlargedHeight_ != height_ * timesY) {
        if (enlarged_)
            SDL_DestroyTexture(enlarged_);
        enlarged_ = nullptr;
        if (!SDL_RenderTargetSupported(renderer_))
            return false;
        enlarged_ = SDL_CreateTexture(renderer_, SDL_GetWindowPixelFormat(window_),
                                      SDL_TEXTUREACCESS_TARGET, width_ * timesX, height_ * timesY);
        if (!enlarged_)
            return false;
        enlargedWidth_ = width_ * timesX;
        enlargedHeight_ = height_ * timesY;
        SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    }
    if (SDL_SetRenderTarget(renderer_, enlarged_) != 0)
        return false;
    if (scaleMode_ != SDL_ScaleModeNearest &&
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest) == 0)
        scaleMode_ = SDL_ScaleModeNearest;
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, enlarged_, nullptr, &area);
    return true;
}

// Some drivers (software GL on a virtual X server, for one) report vsync
// and return at once. Three presents in a row each well inside one refresh
// of the display mean the wait is not there; the device keeps the 60 Hz
// itself from then on.
void SdlVideo::checkVsyncWaits() {
    const auto now = std::chrono::steady_clock::now();
    if (vsync_ && vsyncWaits_) {
        SDL_DisplayMode display;
        int refresh = SDL_GetWindowDisplayMode(window_, &display) == 0 && display.refresh_rate > 0
                          ? display.refresh_rate
                          : 60;
        auto quick = std::chrono::microseconds(750000 / refresh);
        quickPresents_ = now - lastPresent_ < quick ? quickPresents_ + 1 : 0;
        if (quickPresents_ >= 3)
            vsyncWaits_ = false;
    }
    lastPresent_ = now;
}

} // namespace standin
