// The sound output service: where the stand-in's mixer sends the one mixed
// stream of DirectSound's buffers.
#pragma once

#include <cstdint>
#include <functional>

namespace standin {

// What the mixer delivers to the audio output: signed 16-bit interleaved
// stereo, at 22,050 Hz. That is the rate DirectSound mixes at for a program
// at the normal cooperative level, and the rate the game's sounds are
// recorded at, so they are mixed without resampling (the system's audio
// server resamples the one mixed stream for the sound card).
struct AudioSpec {
    int rate = 22050;
    int channels = 2;
    int frames = 512; // frames per callback (about 23 ms): the output latency
};

// Called from the output's audio thread (SDL) or from the clock (headless)
// to fill `frames` stereo frames of signed 16-bit samples. Returns whether a
// sound is still playing.
using AudioCallback = std::function<bool(int16_t* out, int frames)>;

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;

    // Audio output pulled through `callback`; false when there is no device.
    virtual bool openAudio(const AudioSpec& wanted, AudioCallback callback,
                           AudioSpec* obtained) = 0;
    virtual void closeAudio() = 0;
    // A sound began to play (an output that rests in silence may wake).
    virtual void soundStarted() {}
};

} // namespace standin
