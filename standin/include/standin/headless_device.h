// A device without a window: a virtual clock, scripted keyboard and mouse
// (as calls and hooks, or as demo records), captured frames with checksums,
// captured audio and a log of message boxes. Tests and benchmarks run the
// whole game on it.
#pragma once

#include <standin/device.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

struct InputRecord;

// Thrown from a hook to stop a running game (see HeadlessDevice::stop).
struct HeadlessStop : std::runtime_error {
    HeadlessStop() : std::runtime_error("headless run stopped") {}
};

class HeadlessDevice : public Device {
  public:
    HeadlessDevice();
    ~HeadlessDevice() override;

    // --- what the test sets up ---
    bool videoAvailable = true;   // false: no display system at all
    bool displayAvailable = true; // false: the display refuses the mode
    bool audioAvailable = true;
    int audioRate = 0;        // the output rate the game is given; 0: the rate it asks for
    bool captureAudio = true; // keep every rendered sample in `audio`
    bool keepFrames = false;  // keep every presented frame in `frames`
    // Keep a checksum and a copy of each presented frame (frameChecksums,
    // lastFrame), which only the tests read; a benchmark turns it off.
    bool checkFrames = true;
    bool pictureHidden = false; // nothing of the picture is seen (a hidden browser tab)
    uint32_t tickStep = 1;      // the clock advances this much per read
    int frameLimit = 1000000;   // presenting more frames than this throws
    int desktopWidth = 1920;
    int desktopHeight = 1080;
    int64_t calendarTime = 1000000000; // what time() gives the game: a fixed date

    void setTicks(uint32_t now);
    void advance(uint32_t milliseconds); // moves the clock (and renders audio)

    // Scripted input: what the next reads return. A key or the button
    // pressed and released again before the next read reads as down once,
    // as a tap does; tapKey and tapButton script such a tap. A window in the
    // background gets none of it.
    void keyDown(int code) {
        if (focus_)
            latch_.key(static_cast<uint8_t>(code), true);
    }
    void keyUp(int code) { latch_.key(static_cast<uint8_t>(code), false); }
    void tapKey(int code) {
        if (focus_)
            latch_.tapKey(static_cast<uint8_t>(code));
    }
    void moveMouse(int dx, int dy) {
        if (focus_)
            dx_ += dx, dy_ += dy;
    }
    void setButton(bool down) {
        if (focus_ || !down)
            latch_.button(down);
    }
    void tapButton() {
        if (focus_)
            latch_.tapButton();
    }
    // Losing the focus lets go of every key and the button, unacquires the
    // input devices and loses the display's surfaces, as another program
    // coming to the front does; the input and the display stay away until
    // the focus is back.
    void setFocus(bool focus);
    // The display alone loses its surfaces (the focus stays).
    void loseDisplay() { ++displayLosses_; }
    void requestClose() { closeRequested_ = true; }

    // Scripted input as records, the lines of a demo file after its header
    // (standin/demo/input_record.h): the first record answers the
    // reads up to the next pumpEvents, each later one a pass of the game's
    // loops. While records remain they answer every read (close requests,
    // focus, losses, the clock's steps, keyboard, mouse) in place of the
    // calls above, which answer again when the records run out; the hooks
    // below still run. A script as text gives, on a bad line, "line N:
    // fault" in `error` and changes nothing.
    void playRecords(std::vector<InputRecord> records);
    bool playRecords(const std::string& lines, std::string* error);

    // Hooks: called after each presented frame (with its number, from 1) and
    // before each mouse read (with the number of reads so far). A hook may
    // change the input, request a close, or call stop().
    std::function<void(int frame)> onPresent;
    std::function<void(int reads)> onMouseRead;
    [[noreturn]] static void stop() { throw HeadlessStop(); }

    // --- what the test reads back ---
    int presentedFrames() const { return presented_; }
    int mouseReads() const { return mouseReads_; }
    const std::vector<uint64_t>& frameChecksums() const { return checksums_; }
    const std::vector<uint16_t>& lastFrame() const { return lastFrame_; }
    const std::vector<std::vector<uint16_t>>& frames() const { return frames_; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    bool displayOpen() const { return displayOpen_; }
    const std::vector<std::string>& messageBoxes() const { return messageBoxes_; }
    const std::vector<int16_t>& audio() const { return audio_; } // interleaved stereo
    const AudioSpec& audioSpec() const { return audioSpec_; }
    bool audioOpen() const { return bool(audioCallback_); }

    static uint64_t Checksum(const uint16_t* pixels, int pitch, int width, int height);

    // --- Device ---
    bool openVideo(std::string* error) override;
    void desktopSize(int* width, int* height) override;
    bool openDisplay(int width, int height) override;
    void closeDisplay() override;
    void present(const uint16_t* pixels, int pitch, int width, int height) override;
    void waitVerticalBlank() override;
    bool pictureShown() override { return !pictureHidden; }
    void pumpEvents() override;
    bool takeCloseRequest() override;
    bool hasFocus() override;
    uint32_t focusLosses() override;
    uint32_t displayLosses() override;
    void readKeyboard(uint8_t keys[256]) override;
    MouseRead readMouse() override;
    uint32_t ticks() override;
    int64_t calendarSeconds() override { return calendarTime; }
    void sleepMilliseconds(uint32_t ms) override { advance(ms); }
    bool openAudio(const AudioSpec& wanted, AudioCallback callback, AudioSpec* obtained) override;
    void closeAudio() override;
    void messageBox(const std::string& text, const std::string& caption) override;

  private:
    struct RecordScript;

    void renderAudioUntilNow();

    std::unique_ptr<RecordScript> script_; // records being played, if any
    uint32_t lastTick_ = 0;                // the clock's last read
    uint32_t now_ = 0;
    uint64_t elapsed_ = 0; // total milliseconds since the device was made
    PressLatch latch_;
    int32_t dx_ = 0, dy_ = 0;
    bool focus_ = true;
    uint32_t focusLosses_ = 0;
    uint32_t displayLosses_ = 0;
    bool closeRequested_ = false;
    bool displayOpen_ = false;
    int presented_ = 0;
    int mouseReads_ = 0;
    std::vector<uint64_t> checksums_;
    std::vector<uint16_t> lastFrame_;
    std::vector<std::vector<uint16_t>> frames_;
    int frameWidth_ = 0, frameHeight_ = 0;
    std::vector<std::string> messageBoxes_;
    AudioCallback audioCallback_;
    AudioSpec audioSpec_;
    uint64_t audioStartMs_ = 0;
    uint64_t audioFramesRendered_ = 0;
    std::vector<int16_t> audio_;
    std::vector<int16_t> scratch_;
};

} // namespace standin
