#include "sdl_audio.h"

#include "sdl_host.h"

#include <algorithm>
#include <cstring>

namespace standin {

void SdlAudio::Fill(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudio*>(user);
    std::memset(stream, 0, bytes);
    const int frames = bytes / 4;
    bool playing = self->callback_(reinterpret_cast<int16_t*>(stream), frames);
    // After a second in which no sound played to its end the output may
    // rest (only a page's does, and SDL calls this on the page's thread
    // there; a desktop's never rests, so the game's thread and SDL's audio
    // thread share nothing here but through the mixer).
    self->silentFrames_ = playing ? 0 : std::min(self->silentFrames_ + frames, self->rate_);
    if (!self->resting_ && self->silentFrames_ >= self->rate_ && host::RestSound())
        self->resting_ = true;
}

void SdlAudio::soundStarted() {
    if (resting_) {
        resting_ = false;
        silentFrames_ = 0;
        host::WakeSound();
    }
}

bool SdlAudio::open(const AudioSpec& wanted, AudioCallback callback, AudioSpec* obtained) {
    if (!host::SoundMayStart()) {
        callback_ = std::move(callback);
        waitingSpec_ = wanted;
        waiting_ = true;
        if (obtained)
            *obtained = wanted;
        return true;
    }
    return openNow(wanted, std::move(callback), obtained, host::SoundChangesAllowed());
}

bool SdlAudio::openWaiting() {
    if (!waiting_ || !host::SoundMayStart())
        return true;
    waiting_ = false;
    AudioCallback callback = std::move(callback_);
    // The mixer mixes at the rate promised: SDL converts, should the output
    // run at another.
    return openNow(waitingSpec_, std::move(callback), nullptr, 0);
}

bool SdlAudio::openNow(const AudioSpec& wanted, AudioCallback callback, AudioSpec* obtained,
                       int changesAllowed) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = wanted.rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(wanted.channels);
    want.samples = static_cast<Uint16>(wanted.frames);
    want.callback = &SdlAudio::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    callback_ = std::move(callback);
    host::PrepareSoundOutput(wanted.rate);
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changesAllowed);
    if (device_ == 0) {
        callback_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    silentFrames_ = 0;
    resting_ = false;
    if (obtained) {
        obtained->rate = have.freq;
        obtained->channels = have.channels;
        obtained->frames = have.samples;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close() {
    if (waiting_) {
        waiting_ = false;
        callback_ = nullptr;
    }
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        callback_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

} // namespace standin
