// The software mixer behind the stand-in's DirectSound: voices of signed
// 16-bit stereo samples at the output rate, each with its own gain, summed
// with saturation into the device's audio output.
//
// Three layers: the plain sample routines (gain, mix, saturate), the
// conversion of a buffer's PCM samples to the output format, and the Mixer
// that keeps the voices, their play positions and their status. The game
// thread changes voices while the audio thread renders; one mutex guards
// every voice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

struct SDL_mutex;

namespace standin {

// The mixer's lock: SDL's mutex, which every system SDL runs on has (a
// Windows compiler's C++ library may lack std::mutex).
class MixerLock {
  public:
    MixerLock();
    ~MixerLock();
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;
    void lock();
    void unlock();

  private:
    SDL_mutex* mutex_;
};

// Holds a MixerLock for a scope.
class MixerLockHold {
  public:
    explicit MixerLockHold(MixerLock& lock) : lock_(lock) { lock_.lock(); }
    ~MixerLockHold() { lock_.unlock(); }
    MixerLockHold(const MixerLockHold&) = delete;
    MixerLockHold& operator=(const MixerLockHold&) = delete;

  private:
    MixerLock& lock_;
};

// ---- Sample routines ----

// Amplitude factors in Q16 fixed point: 65536 is the sound as recorded.
struct StereoGain {
    int32_t left = 65536;
    int32_t right = 65536;
};

// The amplitude of a level in hundredths of a decibel, 10^(level / 2000), in
// Q16; -10000 and below are silence (0). Levels above 0 are not attenuations
// and are clamped to 0.
int32_t AmplitudeOfLevel(int32_t level);

// The gain of a volume and a pan, both in hundredths of a decibel: the volume
// scales both sides, a pan to one side attenuates the other side by |pan|.
StereoGain GainOf(int32_t volume, int32_t pan);

// Adds `frames` stereo frames of `samples`, scaled by `gain`, to `accumulator`
// (interleaved left, right).
void MixScaled(int32_t* accumulator, const int16_t* samples, size_t frames, StereoGain gain);

// Clamps every accumulated sample into the signed 16-bit range.
void Saturate(const int32_t* accumulator, int16_t* out, size_t count);

// The player's loudness, 0 to 100, as a Q16 factor on the mixed output's
// amplitude: (loudness / 100) squared, so that the steps sound even (50 is a
// quarter of the amplitude, 12 dB down); 100 is 65536, the output as mixed.
int32_t AmplitudeOfLoudness(int loudness);

// Scales `count` accumulated samples by a Q16 factor, rounding to nearest.
void ScaleAccumulated(int32_t* accumulator, size_t count, int32_t factor);

// ---- Conversion ----

// The PCM layout of a sound buffer's bytes: 8-bit samples are unsigned,
// 16-bit samples signed little-endian; channels interleaved.
struct PcmFormat {
    int rate = 44100;
    int channels = 1;
    int bitsPerSample = 16;
    int frameBytes() const { return channels * bitsPerSample / 8; }
};

// Samples in one block of memory that is not filled in advance: a block
// is written once, by the conversion, so that no page of it is touched
// twice and the part the conversion did not need is never touched at all.
class SampleBlock {
  public:
    SampleBlock() = default;
    // `count` samples of undefined value; throws std::bad_alloc.
    explicit SampleBlock(size_t count);
    explicit SampleBlock(const std::vector<int16_t>& samples);

    int16_t* data() { return data_.get(); }
    const int16_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Keeps the first `count` samples and gives the rest of the block back.
    void shrink(size_t count);

  private:
    struct Free {
        void operator()(int16_t* block) const { std::free(block); }
    };
    std::unique_ptr<int16_t[], Free> data_;
    size_t size_ = 0;
};

// Converts whole frames of `bytes` into interleaved signed 16-bit stereo at
// `outputRate` with SDL's audio conversion (a trailing partial frame is
// dropped). False when the conversion cannot be made; throws std::bad_alloc
// when there is no memory for it.
bool ConvertToOutput(const PcmFormat& format, const uint8_t* bytes, size_t count, int outputRate,
                     SampleBlock* out);

// About the number of frames ConvertToOutput makes of `count` bytes.
uint64_t ConvertedFrames(const PcmFormat& format, uint64_t count, int outputRate);

// The memory ConvertToOutput takes at its peak for `count` bytes, which also
// bounds the size of its result; 0 when the format cannot be converted.
uint64_t ConversionWorkingBytes(const PcmFormat& format, uint64_t count, int outputRate);

// ---- Voices ----

class Mixer {
  public:
    struct Voice;

    explicit Mixer(int outputRate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int outputRate() const;
    // Only while no voice exists: the output turned out at another rate.
    void setOutputRate(int rate);

    // A new stopped voice without samples; it lives until removeVoice.
    Voice* addVoice();
    void removeVoice(Voice* voice);

    // Replaces the voice's samples (stereo frames at the output rate); a
    // playing voice goes on from the same frame, or ends if that is past
    // the new end.
    void setSamples(Voice* voice, SampleBlock stereoFrames);
    // Makes the voice `frames` frames of silence, without keeping samples.
    void setSilence(Voice* voice, size_t frames);
    void setGain(Voice* voice, StereoGain gain);
    // Starts a stopped voice from its position; a playing voice goes on
    // from where it is and only takes the new looping flag.
    void play(Voice* voice, bool looping);
    // Stops a voice where it is.
    void stop(Voice* voice);

    struct VoiceStatus {
        bool playing = false;
        bool looping = false;
    };
    VoiceStatus status(Voice* voice) const;

    // The player's loudness, 0 to 100 (see AmplitudeOfLoudness), applied to
    // the sum of the voices after their own gains; 100 leaves it untouched.
    void setLoudness(int loudness);

    // Fills `frames` stereo frames of output. A one-shot voice that plays
    // its last frame here is stopped and rewound before this returns.
    // Returns whether a voice is still playing.
    bool render(int16_t* out, size_t frames);

  private:
    void replace(Voice* voice, SampleBlock* samples, size_t length);
    void mixVoice(Voice& voice, int32_t* accumulator, size_t frames);

    mutable MixerLock mutex_;
    int outputRate_;
    std::vector<Voice*> voices_;
    std::vector<int32_t> accumulator_;
    int32_t loudness_ = 65536;
};

} // namespace standin
