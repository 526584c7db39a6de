// The one narrow interface between the stand-in layer and the machine: a
// display to present frames on, input, a clock, audio output and message
// boxes. The SDL device drives a real window; the headless device runs the
// game without one for tests and benchmarks.
#pragma once

#include <standin/input_reads.h>

#include <cstdint>
#include <functional>
#include <string>

struct IDirectDrawSurface;

namespace standin {

// What the mixer delivers to the audio output: signed 16-bit interleaved
// stereo, at 22,050 Hz. That is the rate DirectSound mixes at for a program
// at the normal cooperative level, and the rate the game's sounds are
// recorded at, so they are mixed without resampling (the system's audio
// server resamples the one mixed stream for the sound card).
struct AudioSpec {
    int rate = 22050;
    int channels = 2;
    int frames = 512; // frames per callback (about 23 ms): the output latency
};

// Called from the device's audio thread (SDL) or from the clock (headless)
// to fill `frames` stereo frames of signed 16-bit samples. Returns whether a
// sound is still playing.
using AudioCallback = std::function<bool(int16_t* out, int frames)>;

class Device {
  public:
    virtual ~Device() = default;

    // Display. openVideo prepares the display system (no window yet);
    // on failure it fills `error` with one line naming the reason.
    virtual bool openVideo(std::string* error) = 0;
    virtual void desktopSize(int* width, int* height) = 0;
    // Shows a window with a picture of width x height (the display mode).
    virtual bool openDisplay(int width, int height) = 0;
    virtual void closeDisplay() = 0;
    // Shows one RGB565 frame; pitch in pixels.
    virtual void present(const uint16_t* pixels, int pitch, int width, int height) = 0;
    // Waits for the next vertical blank (or a steady 60 Hz).
    virtual void waitVerticalBlank() = 0;
    // False while nothing of the picture can be seen (a browser tab in the
    // background): drawing on the primary surface and its back buffer is
    // then skipped, as nothing reads those pixels but the display.
    virtual bool pictureShown() { return true; }

    // Input. pumpEvents takes the system's pending events; a close request
    // turns into takeCloseRequest() returning true once.
    virtual void pumpEvents() = 0;
    virtual bool takeCloseRequest() = 0;
    virtual bool hasFocus() = 0;
    // How often the window has lost the focus so far: DirectInput unacquires
    // its foreground devices on each loss, even one that is over by the next
    // read.
    virtual uint32_t focusLosses() = 0;
    // How often the display has lost the memory of its surfaces so far (an
    // exclusive full-screen display does when another program takes the
    // screen); DirectDraw then reports every surface lost until restored.
    virtual uint32_t displayLosses() = 0;
    // Bit 7 set for each key down or pressed since the last read, indexed by
    // DirectInput key code (see PressLatch).
    virtual void readKeyboard(uint8_t keys[256]) = 0;
    // The motion since the last read and the left button (see PressLatch).
    virtual MouseRead readMouse() = 0;

    // Clock: milliseconds, wrapping at 32 bits.
    virtual uint32_t ticks() = 0;
    // The calendar's seconds since 1970, which the C library's time() gives
    // the game (it seeds its random numbers with them): the system's clock,
    // unless a device supplies its own (a demo, a test).
    virtual int64_t calendarSeconds();
    virtual void sleepMilliseconds(uint32_t ms) = 0;
    // How long the player has held the game paused so far, in milliseconds
    // (a device's own pause, below the game; ticks() stands still through
    // it): time that passed for nobody, which a demo played at its recorded
    // pace does not make up and a timedemo leaves out of its times.
    virtual uint64_t pausedMilliseconds() { return 0; }

    // Audio output pulled through `callback`; false when there is no device.
    virtual bool openAudio(const AudioSpec& wanted, AudioCallback callback,
                           AudioSpec* obtained) = 0;
    virtual void closeAudio() = 0;
    // A sound began to play (an output that rests in silence may wake).
    virtual void soundStarted() {}
    // A picture or sound file is about to be read, or the next part of a
    // large one. A device that shares its thread with a page lets the page
    // run now and then while the program loads its files, so that the page
    // stays responsive.
    virtual void loadingFile() {}
    // A picture was read from its file into a new surface, by the name the
    // game asked for. A device may draw into it (the words of the screens
    // that name the player's controls); one that keeps the surface for later
    // holds a reference to it.
    virtual void pictureLoaded(const std::string& name, IDirectDrawSurface* surface) {
        (void)name;
        (void)surface;
    }

    // A modal message box; returns when the player closes it.
    virtual void messageBox(const std::string& text, const std::string& caption) = 0;
};

// The device the stand-in uses; set by main or by a test before WinMain runs.
Device* CurrentDevice();
// Tells the current device, if one is set, that a file (or the next part of
// a large one) is about to be read.
void LoadingFile();
void SetCurrentDevice(Device* device);

} // namespace standin
