// The display service: where the stand-in's DirectDraw shows its primary
// surface. The SDL device shows it in a window; the headless device keeps
// the frames for tests; the null display has none.
#pragma once

#include <cstdint>
#include <string>

struct IDirectDrawSurface;

namespace standin {

class Display {
  public:
    virtual ~Display() = default;

    // Prepares the display system (no window yet); on failure fills `error`
    // with one line naming the reason.
    virtual bool openVideo(std::string* error) = 0;
    virtual void desktopSize(int* width, int* height) = 0;
    // Shows a window with a picture of width x height (the display mode).
    virtual bool openDisplay(int width, int height) = 0;
    virtual void closeDisplay() = 0;
    // Shows one RGB565 frame; pitch in pixels.
    virtual void present(const uint16_t* pixels, int pitch, int width, int height) = 0;
    // False while nothing of the picture can be seen (a browser tab in the
    // background): drawing on the primary surface and its back buffer is
    // then skipped, as nothing reads those pixels but the display.
    virtual bool pictureShown() { return true; }
    // A picture was read from its file into a new surface, by the name the
    // game asked for. A display may draw into it (the words of the screens
    // that name the player's controls); one that keeps the surface for later
    // holds a reference to it.
    virtual void pictureLoaded(const std::string& name, IDirectDrawSurface* surface) {
        (void)name;
        (void)surface;
    }
};

} // namespace standin
