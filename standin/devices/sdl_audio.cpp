#include "sdl_audio.h"

#include <algorithm>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's sound output suspended (when it runs) and resumed. The page
// reads kastellonSoundResting: an output the game rests is not one the
// browser blocked.
// clang-format off
EM_JS(int, kastellon_sound_rest, (), {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!context || context.state !== 'running')
        return 0;
    Module['kastellonSoundResting'] = true;
    context.suspend();
    return 1;
});
EM_JS(void, kastellon_sound_wake, (), {
    Module['kastellonSoundResting'] = false;
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (context && context.state === 'suspended')
        context.resume().catch(function () {});
});
// clang-format on
#endif

namespace standin {

void SdlAudio::Fill(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudio*>(user);
    std::memset(stream, 0, bytes);
    const int frames = bytes / 4;
    bool playing = self->callback_(reinterpret_cast<int16_t*>(stream), frames);
#ifdef __EMSCRIPTEN__
    // SDL calls this on the page's thread, so the output is suspended here,
    // after a second in which no sound played to its end.
    self->silentFrames_ = playing ? 0 : std::min(self->silentFrames_ + frames, self->rate_);
    if (!self->resting_ && self->silentFrames_ >= self->rate_)
        self->resting_ = kastellon_sound_rest() != 0;
#else
    (void)playing;
#endif
}

void SdlAudio::soundStarted() {
#ifdef __EMSCRIPTEN__
    silentFrames_ = 0;
    if (resting_) {
        resting_ = false;
        kastellon_sound_wake();
    }
#endif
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
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        callback_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

} // namespace standin
