// The SDL device's audio output: one stream pulled from SDL's audio thread
// through the mixer's callback.
//
// In the browser the output rests while there is nothing to hear: after a
// second with no sound playing the page's sound is suspended (sdl_host.h; a
// running sound output keeps the browser's audio threads and the page's own
// busy, a few per cent of a core), and the next sound the game starts
// resumes it. The mixer's
// voices do not move while it rests, so nothing is lost.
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
    // A sound began to play: a resting output runs again.
    void soundStarted();

  private:
    static void Fill(void* user, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    AudioCallback callback_;
    int rate_ = 0;
    int silentFrames_ = 0; // frames with no sound playing, up to a second's
    bool resting_ = false;
};

} // namespace standin
