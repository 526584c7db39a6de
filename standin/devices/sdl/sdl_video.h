// The SDL device's display: the window (full screen or not, Alt+Enter
// switching), the picture letterboxed into it, drawn by a renderer where a
// graphics processor draws, else scaled by our own FrameScaler onto the
// window's pixels, and in the browser put onto the page's canvas.
#pragma once

#include "frame_scaler.h"
#include "standin/input/picture_place.h"
#include "x_window_cover.h"
#include <standin/changed_rows.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

class SdlVideo {
  public:
    SdlVideo(const std::string& programName, bool startWindowed);
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    ~SdlVideo();

    // Starts SDL's video; on failure says why once on stderr and in `error`.
    bool open(std::string* error);
    bool ready() const { return ready_; }
    // Whether the player has been told that no display could be opened.
    bool failureReported() const { return failureReported_; }
    void desktopSize(int* width, int* height);
    bool openDisplay(int width, int height);
    void closeDisplay();
    // Shows a frame; true when nothing new was shown: the frame equals the
    // last one shown, or nobody can see the window.
    bool present(const uint16_t* pixels, int pitch, int width, int height);
    // Whether presenting waits for the display's vertical blank itself (a
    // present that showed nothing did not wait).
    bool presentWaitsForBlank() const { return vsync_ && vsyncWaits_ && window_ && !skipped_; }
    // Whether a renderer made from now on asks to wait for the blank (not
    // for a timedemo, which waits for nothing).
    void setVsync(bool wanted) { vsyncWanted_ = wanted; }
    // Whether nobody can see the window (minimised, hidden, covered whole).
    bool hidden() const { return hidden_ || covered_; }

    // Repaints after the window was exposed or resized; the pointer is held
    // while the window has the focus.
    void windowEvent(const SDL_WindowEvent& event);
    // SDL's system events: the window covered whole by others, or seen again.
    void systemEvent(const SDL_Event& event);
    // Returns whether the picture is now in a window.
    bool toggleFullscreen();
    void grabMouse(bool grab);
    // The window takes the focus back after a message box covered it.
    void regainFocus();
    SDL_Window* window() const { return window_; }
    // Where the picture is in the window (in the browser the canvas is the
    // picture at its size on the page), for placing fingers on it.
    PicturePlace picturePlace() const;
    // How the picture fills the window (PictureScale) and how its enlarged
    // pixels are drawn (PictureFilter); the next frame is drawn whole so.
    void setScaling(int scale, int filter);
    // A motion of the mouse, in the window's pixels, in the picture's pixels
    // instead: a mouse moved across the picture moves the crosshair across
    // it, however large the picture is shown. The parts of a pixel are kept
    // for the next motion.
    void toPicturePixels(int* dx, int* dy);

  private:
    bool createWindow(int width, int height);
    bool drawOnProcessor();
    bool useRenderer(int width, int height);
    bool useWindowSurface(int width, int height);
    void show(int width, int height);
    void enterFullscreen();
    void enterPendingFullscreen();
    SDL_Rect pictureArea(int windowWidth, int windowHeight) const;
    bool presentOnSurface(const uint16_t* pixels, int pitch);
    bool presentWithRenderer(const uint16_t* pixels, int pitch, int width, int height);
    void uploadToTexture(const uint16_t* pixels, int pitch, int width, int top, int rows);
    void drawTexture();
    bool drawSharp(const SDL_Rect& area);
    void checkVsyncWaits();

    std::string programName_;
    bool startWindowed_; // not in the browser: the canvas is the window
    bool ready_ = false;
    bool failureReported_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool wideTexture_ = false; // the texture holds 32-bit pixels, widened at present
    int scaleMode_ = -1;       // the texture's SDL_ScaleMode, -1 before the first frame
    // For sharp pixels at a size that is no whole multiple: the picture
    // enlarged by nearest neighbour to the next whole multiple, then drawn
    // smoothly to its place.
    SDL_Texture* enlarged_ = nullptr;
    int enlargedWidth_ = 0, enlargedHeight_ = 0;
    int scale_ = ScaleFit;
    int filter_ = FilterSmooth;
    float motionLeftX_ = 0, motionLeftY_ = 0; // parts of a picture pixel not yet moved
    // Without a graphics processor the picture goes to the window's own
    // pixels (no renderer), scaled by our own scaler, which redoes only the
    // rows that changed; a frame equal to the last one is not presented.
    bool ownScaling_ = false;
    FrameScaler scaler_;
    std::vector<uint32_t> staging_;  // the scaled picture, for windows not of 32-bit XRGB
    SDL_Surface* shownOn_ = nullptr; // the window surface the last frame went to
    int shownWidth_ = 0, shownHeight_ = 0;
    ChangedRows rendered_; // the last frame that went into the renderer's texture
    bool repaint_ = true;  // the window lost its picture (shown, exposed, resized)
    bool hidden_ = false;  // the window is minimised or hidden
    XWindowCover cover_;   // whether other windows cover it whole
    bool covered_ = false;
    bool presentedHidden_ = false;   // the window was hidden at the last present
    bool skipped_ = false;           // the last present showed nothing
    bool fullscreenPending_ = false; // full screen is asked for after the first frame
    int width_ = 0, height_ = 0;

    // Whether presenting waits for the display: vsync was asked for and
    // granted, and presents have not been seen to return at once.
    bool vsyncWanted_ = true;
    bool vsync_ = false;
    bool vsyncWaits_ = true;
    std::chrono::steady_clock::time_point lastPresent_{};
    int quickPresents_ = 0; // presents in a row far quicker than the display
};

} // namespace standin
