// The SDL device: its parts, one per service, and the few things that take
// more than one of them (the focus, the full-screen key, message boxes).
#include <standin/sdl_device.h>

#include "game_reads.h"
#include "standin/pacing/idle_screen.h"
#include "sdl_audio.h"
#include "sdl_clock.h"
#include "sdl_host.h"
#include "sdl_input.h"
#include "sdl_message_box.h"
#include "sdl_video.h"
#include "standin/settings/settings.h"

#include <algorithm>
#include <cstdio>

namespace standin {

struct SdlDevice::Impl {
    Impl(const std::string& programName, bool startWindowed)
        : programName(programName), video(programName, startWindowed) {}

    std::string programName; // prefixes the lines the device prints

    // Destroyed in the reverse order: audio, input, then the display.
    SdlVideo video;
    SdlInput input;
    SdlAudio audio;
    SdlClock clock;
    bool closeRequested = false;
    // Events taken from SDL so far, and their count at the last present.
    uint32_t events = 0;
    uint32_t eventsAtPresent = 0;
    IdleScreen idle;
    std::function<void(bool windowed)> displayModeChanged;
    std::function<void(int loudness)> loudnessChanged;
    Bindings bindings; // for the device's own keys
    int screen = -1;   // the game's screen at the last present (GameScreen)
};

SdlDevice::SdlDevice(const std::string& programName, bool startWindowed)
    : impl_(std::make_unique<Impl>(programName, startWindowed)) {}

SdlDevice::~SdlDevice() {
    impl_.reset();
    SDL_Quit();
}

bool SdlDevice::openVideo(std::string* error) {
    if (!impl_->video.open(error))
        return false;
    impl_->input.open();
    // Part of the program's start, as loading its files is (see openDisplay).
    host::LetPageRun();
    return true;
}

void SdlDevice::desktopSize(int* width, int* height) {
    impl_->video.desktopSize(width, height);
}

bool SdlDevice::openDisplay(int width, int height) {
    if (impl_->video.window())
        return impl_->video.openDisplay(width, height);
    if (!openVideo(nullptr) || !impl_->video.openDisplay(width, height))
        return false;
    // A new window comes up in front, with the focus.
    InputEvent focus;
    focus.kind = InputEvent::Kind::FocusGained;
    focus.time = impl_->clock.now();
    impl_->input.mapper().handle(focus);
    // Opening the display is part of the program's start, as loading its
    // files is: a page runs before the files are read.
    host::LetPageRun();
    return true;
}

void SdlDevice::closeDisplay() {
    impl_->video.closeDisplay();
}

void SdlDevice::present(const uint16_t* pixels, int pitch, int width, int height) {
    Impl& d = *impl_;
    d.clock.presented();
    bool sameFrame = d.video.present(pixels, pitch, width, height);
    const int screen = static_cast<int>(GameScreenShown());
    if (screen != d.screen) {
        d.screen = screen;
        host::ScreenShown(screen);
    }
    // A menu with nothing new to show waits for input (idle_screen.h). Events
    // already queued count as input.
    pumpEvents();
    bool input = d.events != d.eventsAtPresent;
    d.eventsAtPresent = d.events;
    if (d.idle.presented(sameFrame, input, GameShowsInputScreen(), d.input.hasControllers()))
        host::WaitForInput(IdleScreen::kLongestWaitMs);
}

void SdlDevice::waitVerticalBlank() {
    if (!impl_->video.presentWaitsForBlank())
        impl_->clock.waitSixtieth();
}

bool SdlDevice::pictureShown() {
    return !impl_->video.hidden() && !host::PictureHidden();
}

void SdlDevice::pumpEvents() {
    Impl& d = *impl_;
    if (!d.video.ready())
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_SYSWMEVENT) { // the window covered or seen; not input
            d.video.systemEvent(event);
            continue;
        }
        d.events++;
        if (event.type == SDL_QUIT) {
            d.closeRequested = true;
        } else if (IsFullscreenToggle(event)) {
            if (!event.key.repeat) {
                const bool windowed = d.video.toggleFullscreen();
                if (d.displayModeChanged)
                    d.displayModeChanged(windowed);
            }
        } else if (const int step = LoudnessKey(event, d.bindings)) {
            if (!event.key.repeat) {
                const int now = std::clamp(loudness() + 10 * step, 0, 100);
                setLoudness(now);
                if (d.loudnessChanged)
                    d.loudnessChanged(now);
            }
        } else {
            if (event.type == SDL_WINDOWEVENT)
                d.video.windowEvent(event.window);
            if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION ||
                event.type == SDL_FINGERUP)
                d.input.mapper().setPicturePlace(d.video.picturePlace());
            d.input.handle(event, d.clock.now());
        }
    }
    if (!d.audio.openWaiting())
        std::fprintf(stderr, "%s: no sound device could be opened (%s); playing without sound\n",
                     d.programName.c_str(), SDL_GetError());
}

bool SdlDevice::takeCloseRequest() {
    bool requested = impl_->closeRequested;
    impl_->closeRequested = false;
    return requested;
}

bool SdlDevice::hasFocus() {
    return impl_->input.mapper().hasFocus();
}

uint32_t SdlDevice::focusLosses() {
    return impl_->input.mapper().focusLosses();
}

uint32_t SdlDevice::displayLosses() {
    // The picture is shown in a window: its surfaces live in the program's
    // own memory and are never lost.
    return 0;
}

void SdlDevice::readKeyboard(uint8_t keys[256]) {
    pumpEvents();
    impl_->input.mapper().readKeys(keys);
}

MouseRead SdlDevice::readMouse() {
    pumpEvents();
    return impl_->input.mapper().readMouse(impl_->clock.now(), GameCrosshair());
}

uint32_t SdlDevice::ticks() {
    return impl_->clock.ticks();
}

void SdlDevice::sleepMilliseconds(uint32_t ms) {
    impl_->clock.sleepMilliseconds(ms);
}

bool SdlDevice::openAudio(const AudioSpec& wanted, AudioCallback callback, AudioSpec* obtained) {
    // Opening the sound output may take a while: what loading did before it
    // runs apart from it.
    host::LetPageRun();
    bool opened;
    {
        // The sound libraries' own complaints give way to the one line below.
        [[maybe_unused]] host::QuietStderr quiet;
        opened = impl_->audio.open(wanted, std::move(callback), obtained);
    }
    if (!opened)
        std::fprintf(stderr, "%s: no sound device could be opened (%s); playing without sound\n",
                     impl_->programName.c_str(), SDL_GetError());
    return opened;
}

void SdlDevice::closeAudio() {
    impl_->audio.close();
}

void SdlDevice::soundStarted() {
    impl_->audio.soundStarted();
}

void SdlDevice::loadingFile() {
    host::LetPageRun();
}

void SdlDevice::messageBox(const std::string& text, const std::string& caption) {
    Impl& d = *impl_;
    // Without a display no box can be shown, and the player has been told
    // why in one line already. A close request not yet carried out ends a
    // box before it shows, as a quit message in the queue ends a modal box.
    pumpEvents();
    if (d.video.failureReported() || d.closeRequested)
        return;
    // The player needs the pointer to close the box.
    d.video.grabMouse(false);
    if (ShowMessageBox(text, caption, d.video.window()))
        d.closeRequested = true;
    d.video.regainFocus();
    d.video.grabMouse(d.input.mapper().hasFocus());
    d.input.mapper().dropMotion(d.clock.now());
}

void SdlDevice::applySettings(const Settings& settings) {
    InputMapper& mapper = impl_->input.mapper();
    mapper.setBindings(settings.bindings);
    mapper.setMouseSpeed(settings.mouseSpeed);
    mapper.setStick(settings.stickSpeed, settings.stickDeadZone);
    setLoudness(settings.loudness);
    impl_->bindings = settings.bindings;
}

void SdlDevice::onDisplayModeChanged(std::function<void(bool windowed)> changed) {
    impl_->displayModeChanged = std::move(changed);
}

void SdlDevice::onLoudnessChanged(std::function<void(int loudness)> changed) {
    impl_->loudnessChanged = std::move(changed);
}

} // namespace standin
