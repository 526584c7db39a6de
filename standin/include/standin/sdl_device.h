// The real device: an SDL2 window showing the 1024 x 768 picture scaled to
// the desktop, keyboard and mouse, the audio output and message boxes.
#pragma once

#include <standin/device.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace standin {

struct Settings;

class SdlDevice : public Device {
  public:
    // programName prefixes the one line printed when no display can be opened.
    // With startWindowed the display opens as a window of the game's size
    // instead of covering the desktop (Alt+Enter still switches).
    explicit SdlDevice(const std::string& programName, bool startWindowed = false);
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
    bool openAudio(const AudioSpec& wanted, AudioCallback callback, AudioSpec* obtained) override;
    void closeAudio() override;
    void soundStarted() override;
    void loadingFile() override;
    void messageBox(const std::string& text, const std::string& caption) override;

    // The player's bindings, mouse and stick speeds and loudness, from now on.
    void applySettings(const Settings& settings);
    // Called with the new mode when Alt+Enter switches between full screen
    // and a window.
    void onDisplayModeChanged(std::function<void(bool windowed)> changed);
    // Called with the new loudness when a loudness key steps it.
    void onLoudnessChanged(std::function<void(int loudness)> changed);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace standin
