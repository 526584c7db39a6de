// The SDL device's audio output: one stream pulled from SDL's audio thread
// through the mixer's callback.
//
// A page's browser lets its sound start only after the visitor's first
// click, tap or key, and making a page's sound output can take a tenth of a
// second or more of the page's thread. Until that first input the output is
// only promised, at the rate asked for, and opened with the next events
// after it (openWaiting); the game's sounds meanwhile wait in the mixer, as
// they would in an output the browser holds.
//
// In the browser the output rests while there is nothing to hear: after a
// second with no sound playing the page's sound is suspended (sdl_host.h; a
// running sound output keeps the browser's audio threads and the page's own
// busy, a few per cent of a core), and the next sound the game starts
// resumes it. The mixer's
// voices do not move while it rests, so nothing is lost.
#pragma once

#include <standin/sound_output.h>

#include <SDL.h>

namespace standin {

class SdlAudio {
  public:
    SdlAudio() = default;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() { close(); }

    bool open(const AudioSpec& wanted, AudioCallback callback, AudioSpec* obtained);
    // A promised output opened once the host lets it start; false when that
    // failed just now (the game plays on without sound).
    bool openWaiting();
    void close();
    // A sound began to play: a resting output runs again.
    void soundStarted();

  private:
    static void Fill(void* user, Uint8* stream, int bytes);
    // SDL's output opened, with the changes it may make (SDL_AUDIO_ALLOW_*).
    bool openNow(const AudioSpec& wanted, AudioCallback callback, AudioSpec* obtained,
                 int changesAllowed);

    SDL_AudioDeviceID device_ = 0;
    AudioCallback callback_;
    int rate_ = 0;
    int silentFrames_ = 0; // frames with no sound playing, up to a second's
    bool resting_ = false;
    bool waiting_ = false; // promised, not yet opened
    AudioSpec waitingSpec_;
};

} // namespace standin
