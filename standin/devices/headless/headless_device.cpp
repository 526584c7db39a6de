/*
 * Runs the device in memory on a virtual clock: frames can be checksummed and kept, sound is
 * rendered into a buffer, and message boxes become strings. Both ticks() and waitVerticalBlank()
 * move time through advance(), which also renders the sound that has fallen due. Input comes from
 * values set on the device or from a script of records. While a script is present it answers the
 * focus, keyboard, mouse and close reads, and pumpEvents() steps it.
 */
#include <standin/headless_device.h>

#include "standin/demo/demo_file.h"
#include "standin/demo/recorded_reads.h"

#include <cstring>
#include <sstream>

namespace standin {

struct HeadlessDevice::RecordScript {
    explicit RecordScript(std::vector<InputRecord> list)
        : records(std::move(list)), reads(records) {}
    std::vector<InputRecord> records;
    RecordedReads reads;
};

HeadlessDevice::HeadlessDevice() = default;

// Defined here, where RecordScript is a complete type, as destroying script_ needs.
HeadlessDevice::~HeadlessDevice() = default;

uint64_t HeadlessDevice::Checksum(const uint16_t* pixels, int pitch, int width, int height) {
    // FNV-1a over the visible pixels, row by row.
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < height; ++y) {
        const uint16_t* row = pixels + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            // Low byte first, then high: 0x1234 feeds 0x34 and 0x12 whatever the machine's byte
            // order.
            hash = (hash ^ (row[x] & 0xFF)) * 1099511628211ull;
            hash = (hash ^ (row[x] >> 8)) * 1099511628211ull;
        }
    }
    return hash;
}

// Sets the clock's reading alone: elapsed_ stays, so a jump renders no audio and does not shift
// the vertical blanks.
void HeadlessDevice::setTicks(uint32_t now) {
    now_ = now;
}

void HeadlessDevice::advance(uint32_t milliseconds) {
    now_ += milliseconds;
    elapsed_ += milliseconds;
    renderAudioUntilNow();
}

bool HeadlessDevice::openVideo(std::string* error) {
    if (!videoAvailable && error)
        *error = "no display available (headless device set up without video)";
    return videoAvailable;
}

void HeadlessDevice::desktopSize(int* width, int* height) {
    *width = desktopWidth;
    *height = desktopHeight;
}

bool HeadlessDevice::openDisplay(int width, int height) {
    if (!videoAvailable || !displayAvailable)
        return false;
    displayOpen_ = true;
    frameWidth_ = width;
    frameHeight_ = height;
    return true;
}

void HeadlessDevice::closeDisplay() {
    displayOpen_ = false;
}

void HeadlessDevice::present(const uint16_t* pixels, int pitch, int width, int height) {
    ++presented_;
    frameWidth_ = width;
    frameHeight_ = height;
    if (checkFrames || keepFrames) {
        checksums_.push_back(Checksum(pixels, pitch, width, height));
        lastFrame_.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(&lastFrame_[static_cast<size_t>(y) * width],
                        pixels + static_cast<size_t>(y) * pitch, sizeof(uint16_t) * width);
        if (keepFrames)
            frames_.push_back(lastFrame_);
    }
    // Frame number frameLimit still passes; the one after it throws, before onPresent is called
    // for it.
    if (presented_ > frameLimit)
        throw std::runtime_error("headless device: frame limit reached; the script never ended "
                                 "the program");
    if (onPresent)
        onPresent(presented_);
}

void HeadlessDevice::waitVerticalBlank() {
    // The next 60 Hz boundary of the virtual clock.
    uint64_t period = 1000000 / 60; // microseconds
    uint64_t nowUs = elapsed_ * 1000;
    // A call exactly on a boundary waits for the next one. The wait is rounded up to whole
    // milliseconds so that it does not stop short: from 0 the boundary is at 16666 microseconds,
    // so the clock moves 17 ms.
    uint64_t next = (nowUs / period + 1) * period;
    advance(static_cast<uint32_t>((next - nowUs + 999) / 1000));
}

void HeadlessDevice::playRecords(std::vector<InputRecord> records) {
    script_.reset();
    if (!records.empty())
        script_ = std::make_unique<RecordScript>(std::move(records));
}

bool HeadlessDevice::playRecords(const std::string& lines, std::string* error) {
    std::vector<InputRecord> records;
    std::istringstream in(lines);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        InputRecord record;
        std::string fault;
        if (!ParseRecord(line, &record, &fault)) {
            if (error)
                *error = "line " + std::to_string(number) + ": " + fault;
            // The records are handed over only once every line has parsed, so a bad line leaves
            // the present script as it was.
            return false;
        }
        records.push_back(std::move(record));
    }
    playRecords(std::move(records));
    return true;
}

void HeadlessDevice::pumpEvents() {
    // Once nextPass() returns false the script is dropped, and reads go back to the values set on
    // the device.
    if (script_ && !script_->reads.nextPass())
        script_.reset();
}

bool HeadlessDevice::hasFocus() {
    return script_ ? script_->reads.focus() : focus_;
}

uint32_t HeadlessDevice::focusLosses() {
    return script_ ? script_->reads.focusLosses() : focusLosses_;
}

uint32_t HeadlessDevice::displayLosses() {
    return script_ ? script_->reads.displayLosses() : displayLosses_;
}

bool HeadlessDevice::takeCloseRequest() {
    if (script_)
        return script_->reads.closeRequest();
    bool requested = closeRequested_;
    closeRequested_ = false;
    return requested;
}

void HeadlessDevice::setFocus(bool focus) {
    if (focus_ && !focus) {
        ++focusLosses_;
        ++displayLosses_;
        latch_.releaseAll();
        dx_ = dy_ = 0;
    }
    focus_ = focus;
}

void HeadlessDevice::readKeyboard(uint8_t keys[256]) {
    if (script_)
        script_->reads.keyboard(keys);
    else if (focus_)
        latch_.readKeys(keys);
    else
        std::memset(keys, 0, 256);
}

MouseRead HeadlessDevice::readMouse() {
    // The hook runs before anything is read, with the number of earlier reads (0 at first), so
    // live motion it sets still reaches this read.
    if (onMouseRead)
        onMouseRead(mouseReads_);
    ++mouseReads_;
    if (script_)
        return script_->reads.mouse();
    MouseRead read;
    if (focus_) {
        read.dx = dx_;
        read.dy = dy_;
        read.leftDown = latch_.readButton();
    }
    // Motion is used up even without focus, so it does not surface once focus returns.
    dx_ = dy_ = 0;
    return read;
}

uint32_t HeadlessDevice::ticks() {
    uint32_t step;
    if (script_ && script_->reads.tickStep(&step)) {
        // The recorded value; the virtual clock catches up with it (and
        // renders the audio up to it), but never goes back.
        lastTick_ += step;
        // The signed difference copes with the 32-bit wrap. With lastTick_ at 116, a now_ of 110
        // advances 6 ms, while a now_ of 130 stays and 116 is returned.
        if (static_cast<int32_t>(lastTick_ - now_) > 0)
            advance(lastTick_ - now_);
        return lastTick_;
    }
    // The caller gets the time before the step, so tickStep shows in the next read.
    lastTick_ = now_;
    advance(tickStep);
    return lastTick_;
}

bool HeadlessDevice::openAudio(const AudioSpec& wanted, AudioCallback callback,
                               AudioSpec* obtained) {
    if (!audioAvailable)
        return false;
    audioSpec_ = wanted;
    if (audioRate > 0)
        audioSpec_.rate = audioRate;
    audioCallback_ = std::move(callback);
    audioStartMs_ = elapsed_;
    audioFramesRendered_ = 0;
    if (obtained)
        *obtained = audioSpec_;
    return true;
}

void HeadlessDevice::closeAudio() {
    audioCallback_ = nullptr;
}

void HeadlessDevice::renderAudioUntilNow() {
    if (!audioCallback_)
        return;
    // Due frames are counted from the start of the audio, not per step, so rounding does not add
    // up: at 22050 Hz the first 10 ms give 220 frames and the next 10 ms 221.
    uint64_t due = (elapsed_ - audioStartMs_) * audioSpec_.rate / 1000;
    while (audioFramesRendered_ < due) {
        int frames = static_cast<int>(std::min<uint64_t>(due - audioFramesRendered_, 4096));
        scratch_.assign(static_cast<size_t>(frames) * audioSpec_.channels, 0);
        audioCallback_(scratch_.data(), frames);
        if (captureAudio)
            audio_.insert(audio_.end(), scratch_.begin(), scratch_.end());
        audioFramesRendered_ += frames;
    }
}

void HeadlessDevice::messageBox(const std::string& text, const std::string& caption) {
    messageBoxes_.push_back(caption + ": " + text);
}

} // namespace standin
