// The SDL device's audio output: one stream pulled from SDL's audio thread
// through the mixer's callback.
#pragma once

#include <standin/device.h>

#include <SDL.h>

namespace standin {

class SdlAudio {
  public:
    SdlAudio() = default;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() { close(); }

    bool open(const AudioSpec& wanted, AudioCallback callback, AudioSpec* obtained);
    void close();

  private:
    static void Fill(void* user, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    AudioCallback callback_;
};

} // namespace standin
