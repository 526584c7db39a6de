#include "sdl_audio.h"

#include <cstring>

namespace standin {

void SdlAudio::Fill(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudio*>(user);
    std::memset(stream, 0, bytes);
    self->callback_(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

bool SdlAudio::open(const AudioSpec& wanted, AudioCallback callback, AudioSpec* obtained) {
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
#ifdef __EMSCRIPTEN__
    // The page's sound runs at its own rate (48 kHz, mostly); mixing at that
    // rate spares converting every block on the page's thread, which took
    // more of it than the mixing.
    const int allowed = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE;
#else
    const int allowed = 0;
#endif
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowed);
    if (device_ == 0) {
        callback_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (obtained) {
        obtained->rate = have.freq;
        obtained->channels = have.channels;
        obtained->frames = have.samples;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        callback_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

} // namespace standin
