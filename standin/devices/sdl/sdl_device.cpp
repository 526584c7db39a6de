// The SDL device: its parts, one per service, and the few things that take
// more than one of them (the focus, the full-screen key, message boxes).
#include <standin/sdl_device.h>
#include <standin/player_choices.h>

#include "game_reads.h"
#include "standin/pacing/idle_screen.h"
#include "standin/pacing/pass_waits.h"
#include "sdl_audio.h"
#include "sdl_clock.h"
#include "sdl_host.h"
#include "sdl_input.h"
#include "sdl_message_box.h"
#include "pause_picture.h"
#include "sdl_video.h"
#include "screenshot.h"
#include "shown_words.h"
#include "standin/settings/settings.h"

#include <algorithm>
#include <cstdio>

namespace standin {

struct SdlDevice::Impl {
    Impl(const std::string& programName, bool startWindowed, SdlClock::TimeSource time)
        : programName(programName), video(programName, startWindowed),
          clock(time ? std::move(time) : SdlClock::Steady::now),
          words(programName, host::StartsWithTouch() ? InputKind::Touch : InputKind::MouseKeys) {}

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
    Pace pace = Pace::Live;
    std::function<void(bool windowed)> displayModeChanged;
    int screen = -1;               // the game's screen at the last present (GameScreen)
    bool screenshotWanted = false; // the next frame presented is kept
    // The frame last presented (the primary surface's memory, unchanged
    // until the game's next flip), which a pause dims and shows.
    const uint16_t* shown = nullptr;
    int shownPitch = 0, shownWidth = 0, shownHeight = 0;
    PausePanel pausePanel;
    bool pausePanelRead = false;
    ShownWords words; // the screens' words for the player's input and bindings
    std::function<void(int loudness)> loudnessChanged;
    Bindings bindings; // for the device's own keys
};

SdlDevice::SdlDevice(const std::string& programName, bool startWindowed, TimeSource time)
    : impl_(std::make_unique<Impl>(programName, startWindowed, std::move(time))) {
    // The player's defaults until main hands over the player's own.
    applySettings(Settings());
}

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
    impl_->shown = nullptr;
    impl_->words.releaseAll();
    impl_->video.closeDisplay();
}

void SdlDevice::present(const uint16_t* pixels, int pitch, int width, int height) {
    Impl& d = *impl_;
    d.clock.presented();
    bool sameFrame = d.video.present(pixels, pitch, width, height);
    d.shown = pixels;
    d.shownPitch = pitch;
    d.shownWidth = width;
    d.shownHeight = height;
    if (d.screenshotWanted) {
        d.screenshotWanted = false;
        keepScreenshot(pixels, pitch, width, height);
    }
    d.words.dropUnused();
    const int screen = static_cast<int>(GameScreenShown());
    if (screen != d.screen) {
        d.screen = screen;
        host::ScreenShown(GameScreenName(GameScreen(screen)));
    }
    // A menu with nothing new to show waits for input (idle_screen.h). Events
    // already queued count as input.
    pumpEvents();
    bool input = d.events != d.eventsAtPresent;
    d.eventsAtPresent = d.events;
    const bool inputScreen = GameShowsInputScreen();
    const PassWaits waits = WaitsOf(d.pace, inputScreen ? PassScreen::Menu : PassScreen::Play);
    if (d.idle.presented(sameFrame, input, inputScreen, d.input.hasControllers()) &&
        waits.idleInput)
        host::WaitForInput(false);
    // A pass that waits for nothing never hands control back by itself: a
    // page gets it now and then all the same, or it could draw nothing.
    if (!waits.any())
        host::LetPageRun();
}

void SdlDevice::waitVerticalBlank() {
    if (!WaitsOf(impl_->pace, PassScreen::Play).verticalBlank)
        return;
    // In play the frame clock paces the pass; where it wakes once a frame,
    // a blank of our own before it would be a second wake-up.
    if (host::WakesOncePerFrame() && !GameShowsInputScreen())
        return;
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
    d.input.updateControllers();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (IsPauseKey(event, d.bindings)) {
            d.events++;
            if (!(event.type == SDL_KEYDOWN && event.key.repeat))
                holdPaused();
            continue;
        }
        handleEvent(event);
    }
    if (!d.audio.openWaiting())
        std::fprintf(stderr, "%s: no sound device could be opened (%s); playing without sound\n",
                     d.programName.c_str(), SDL_GetError());
}

void SdlDevice::handleEvent(const SDL_Event& event) {
    Impl& d = *impl_;
    if (event.type == SDL_SYSWMEVENT) { // the window covered or seen; not input
        d.video.systemEvent(event);
        return;
    }
    d.events++;
    if (event.type == SDL_QUIT) {
        d.closeRequested = true;
    } else if (IsScreenshotKey(event, d.bindings)) {
        // Kept at the next present: the frame the player then sees.
        if (!event.key.repeat)
            d.screenshotWanted = true;
    } else if (IsFullscreenToggle(event)) {
        if (!event.key.repeat) {
            const bool windowed = d.video.toggleFullscreen();
            if (d.displayModeChanged)
                d.displayModeChanged(windowed);
        }
    } else if (const int step = LoudnessKey(event, d.bindings)) {
        if (!event.key.repeat) {
            const int now = std::clamp(Loudness() + 10 * step, 0, 100);
            SetLoudness(now);
            if (d.loudnessChanged)
                d.loudnessChanged(now);
        }
    } else {
        if (event.type == SDL_WINDOWEVENT)
            d.video.windowEvent(event.window);
        if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION ||
            event.type == SDL_FINGERUP)
            d.input.mapper().setPicturePlace(d.video.picturePlace());
        if (const std::optional<InputKind> kind = InputKindOf(event))
            d.words.inputUsed(*kind);
        if (event.type == SDL_MOUSEMOTION && !host::MotionInPicturePixels()) {
            SDL_Event moved = event;
            d.video.toPicturePixels(&moved.motion.xrel, &moved.motion.yrel);
            d.input.handle(moved, d.clock.now());
        } else {
            d.input.handle(event, d.clock.now());
        }
    }
}

void SdlDevice::holdPaused() {
    Impl& d = *impl_;
    if (!d.shown)
        return; // nothing shown yet: nothing to pause
    // The frame the game stopped on, kept whole (a screenshot while paused
    // takes it without the dimming).
    const int width = d.shownWidth, height = d.shownHeight;
    const std::vector<uint16_t> frame(d.shown, d.shown + size_t(d.shownPitch) * size_t(height));
    if (!d.pausePanelRead) {
        d.pausePanelRead = true;
        if (!d.pausePanel.load("Bilder/Pause.bmp"))
            std::fprintf(stderr,
                         "%s: Bilder/Pause.bmp is missing or not a picture; pausing without it\n",
                         d.programName.c_str());
    }
    const std::vector<uint16_t> picture =
        PausedPicture(frame.data(), d.shownPitch, width, height, d.pausePanel);

    // No pass of the game runs until a pause key is pressed again or the
    // window is asked to close, and its clock stands still meanwhile. Only
    // what ends a press reaches the input part, so nothing stays held.
    // The picture is shown again after each event (the window shown again,
    // resized, switched), not at the wake-ups that only read an open pad.
    d.clock.standStill();
    bool paused = true, show = true;
    while (paused && !d.closeRequested) {
        if (show)
            d.video.present(picture.data(), width, width, height);
        host::WaitForInput(d.input.hasControllers());
        d.input.updateControllers();
        show = false;
        SDL_Event event;
        while (paused && SDL_PollEvent(&event)) {
            show = true;
            if (IsPauseKey(event, d.bindings)) {
                paused = paused && event.type == SDL_KEYDOWN && event.key.repeat;
            } else if (IsScreenshotKey(event, d.bindings)) {
                if (!event.key.repeat)
                    keepScreenshot(frame.data(), d.shownPitch, width, height);
            } else if (event.type == SDL_QUIT || event.type == SDL_SYSWMEVENT ||
                       event.type == SDL_WINDOWEVENT || IsFullscreenToggle(event) ||
                       IsRelease(event)) {
                handleEvent(event);
            }
        }
    }
    d.clock.goOn();
    d.video.present(frame.data(), d.shownPitch, width, height);
}

void SdlDevice::keepScreenshot(const uint16_t* pixels, int pitch, int width, int height) {
    std::string shownAs, error;
    if (SaveScreenshot(pixels, pitch, width, height, &shownAs, &error))
        std::fprintf(stderr, "%s: screenshot saved as %s\n", impl_->programName.c_str(),
                     shownAs.c_str());
    else
        std::fprintf(stderr, "%s: no screenshot: %s\n", impl_->programName.c_str(), error.c_str());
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
    if (!WaitsOf(impl_->pace, PassScreen::Play).frameClock)
        return impl_->clock.now();
    return impl_->clock.ticks();
}

void SdlDevice::sleepMilliseconds(uint32_t ms) {
    if (WaitsOf(impl_->pace, PassScreen::Play).sleeps)
        impl_->clock.sleepMilliseconds(ms);
}

uint64_t SdlDevice::pausedMilliseconds() {
    return impl_->clock.stoodStillMilliseconds();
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

void SdlDevice::pictureLoaded(const std::string& name, IDirectDrawSurface* surface) {
    impl_->words.pictureLoaded(name, surface);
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
    impl_->words.setBindings(settings.bindings);
    mapper.setMouseSpeed(settings.mouseSpeed);
    mapper.setStick(settings.stickSpeed, settings.stickDeadZone);
    SetLoudness(settings.loudness);
    impl_->video.setScaling(settings.scale, settings.filter);
    impl_->bindings = settings.bindings;
}

void SdlDevice::onDisplayModeChanged(std::function<void(bool windowed)> changed) {
    impl_->displayModeChanged = std::move(changed);
}

void SdlDevice::setPace(Pace pace) {
    impl_->pace = pace;
    impl_->video.setVsync(WaitsOf(pace, PassScreen::Play).verticalBlank);
}

void SdlDevice::onLoudnessChanged(std::function<void(int loudness)> changed) {
    impl_->loudnessChanged = std::move(changed);
}

} // namespace standin
