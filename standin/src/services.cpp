// The current part of each service, and the null parts that stand in for a
// service nobody supplied.
#include <standin/device.h>
#include <standin/fail.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace standin {

namespace {

int64_t SystemCalendarSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// No display system: the game is told so when it opens DirectDraw.
class NullDisplay : public Display {
  public:
    bool openVideo(std::string* error) override {
        if (error)
            *error = "this program has no display";
        return false;
    }
    void desktopSize(int* width, int* height) override { *width = *height = 0; }
    bool openDisplay(int, int) override { return false; }
    void closeDisplay() override {}
    void present(const uint16_t*, int, int, int) override {}
};

// No input, the focus always held, and the system's own clock.
class NullReads : public ReadsAndClock {
  public:
    void pumpEvents() override {}
    bool takeCloseRequest() override { return false; }
    bool hasFocus() override { return true; }
    uint32_t focusLosses() override { return 0; }
    uint32_t displayLosses() override { return 0; }
    void readKeyboard(uint8_t keys[256]) override { std::fill(keys, keys + 256, 0); }
    MouseRead readMouse() override { return {}; }
    uint32_t ticks() override {
        using namespace std::chrono;
        return uint32_t(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void sleepMilliseconds(uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    void waitVerticalBlank() override {}
};

// No sound device: the game plays without sound.
class NullSound : public SoundOutput {
  public:
    bool openAudio(const AudioSpec&, AudioCallback, AudioSpec*) override { return false; }
    void closeAudio() override {}
};

// No window to show a box in: its words go to the terminal.
class NullBoxes : public MessageBoxes {
  public:
    void messageBox(const std::string& text, const std::string& caption) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
};

NullDisplay nullDisplay;
NullReads nullReads;
NullSound nullSound;
NullBoxes nullBoxes;
HostYields nullYields;

Services current;

} // namespace

int64_t ReadsAndClock::calendarSeconds() {
    return SystemCalendarSeconds();
}

Services ServicesOf(Device& device, ReadsAndClock* reads) {
    return {&device, reads ? reads : &device, &device, &device, &device};
}

void SetServices(const Services& services) {
    current = services;
}

void SetCurrentDevice(Device* device) {
    SetServices(device ? ServicesOf(*device) : Services());
}

Display& CurrentDisplay() {
    return current.display ? *current.display : nullDisplay;
}

ReadsAndClock& CurrentReads() {
    return current.reads ? *current.reads : nullReads;
}

SoundOutput& CurrentSound() {
    return current.sound ? *current.sound : nullSound;
}

MessageBoxes& CurrentBoxes() {
    return current.boxes ? *current.boxes : nullBoxes;
}

void LoadingFile() {
    (current.yields ? *current.yields : nullYields).loadingFile();
}

} // namespace standin

// The C library's time() (c_library.c) asks here: the current reads and
// clock, whose null part gives the system's clock.
extern "C" int64_t StandinCalendarSeconds(void) {
    return standin::CurrentReads().calendarSeconds();
}

namespace standin {

void Unsupported(const char* function, const char* what) {
    std::fprintf(stderr, "stand-in: %s: %s\n", function, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace standin
