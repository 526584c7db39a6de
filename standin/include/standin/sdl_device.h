// The real device: an SDL2 window showing the 1024 x 768 picture scaled to
// the desktop, keyboard and mouse, the audio output and message boxes.
#pragma once

#include <standin/device.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

union SDL_Event;

namespace standin {

struct Settings;
enum class Pace;

class SdlDevice : public Device {
  public:
    // programName prefixes the one line printed when no display can be opened.
    // With startWindowed the display opens as a window of the game's size
    // instead of covering the desktop (Alt+Enter still switches).
    // `time` is where the device's clock reads the time, when not the steady
    // clock (a test's own).
    using TimeSource = std::function<std::chrono::steady_clock::time_point()>;
    explicit SdlDevice(const std::string& programName, bool startWindowed = false,
                       TimeSource time = {});
    ~SdlDevice() override;

    bool openVideo(std::string* error) override;
    void desktopSize(int* width, int* height) override;
    bool openDisplay(int width, int height) override;
    void closeDisplay() override;
    void present(const uint16_t* pixels, int pitch, int width, int height) override;
    void waitVerticalBlank() override;
    bool pictureShown() override;
    void pumpEvents() override;
    bool takeCloseRequest() override;
    bool hasFocus() override;
    uint32_t focusLosses() override;
    uint32_t displayLosses() override;
    void readKeyboard(uint8_t keys[256]) override;
    MouseRead readMouse() override;
    uint32_t ticks() override;
    void sleepMilliseconds(uint32_t ms) override;
    uint64_t pausedMilliseconds() override;
    bool openAudio(const AudioSpec& wanted, AudioCallback callback, AudioSpec* obtained) override;
    void closeAudio() override;
    void soundStarted() override;
    void loadingFile() override;
    void pictureLoaded(const std::string& name, IDirectDrawSurface* surface) override;
    void messageBox(const std::string& text, const std::string& caption) override;

    // The player's bindings, mouse and stick speeds and loudness, from now on.
    void applySettings(const Settings& settings);
    // Called with the new mode when Alt+Enter switches between full screen
    // and a window.
    void onDisplayModeChanged(std::function<void(bool windowed)> changed);
    // How the game's passes wait (pass_waits.h): live unless a demo plays.
    void setPace(Pace pace);
    // Called with the new loudness when a loudness key steps it.
    void onLoudnessChanged(std::function<void(int loudness)> changed);

  private:
    // One event of SDL's: the device's own keys, the window, else input.
    void handleEvent(const SDL_Event& event);
    // Holds the game still, its frame dimmed under the pause panel, until a
    // pause key is pressed again or the window is asked to close.
    void holdPaused();
    // Writes a screenshot of the frame (F12) and tells the player where.
    void keepScreenshot(const uint16_t* pixels, int pitch, int width, int height);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace standin
