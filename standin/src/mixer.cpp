#include <standin/mixer.h>

#include <standin/services.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace standin {

namespace {

// Frames mixed per pass through the voices: the accumulator's size.
constexpr size_t kChunkFrames = 1024;

// SDL's description of the conversion from `format` to the output.
bool BuildConversion(const PcmFormat& format, int outputRate, SDL_AudioCVT* cvt) {
    if (format.frameBytes() <= 0 || format.rate <= 0 || outputRate <= 0)
        return false;
    SDL_AudioFormat from = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    return SDL_BuildAudioCVT(cvt, from, static_cast<Uint8>(format.channels), format.rate,
                             AUDIO_S16SYS, 2, outputRate) >= 0;
}

} // namespace

// ---- Sample routines ----

int32_t AmplitudeOfLevel(int32_t level) {
    if (level <= -10000)
        return 0;
    if (level >= 0)
        return 65536;
    return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, level / 2000.0)));
}

StereoGain GainOf(int32_t volume, int32_t pan) {
    double amplitude = AmplitudeOfLevel(volume);
    double attenuated = amplitude * AmplitudeOfLevel(-std::abs(pan)) / 65536.0;
    StereoGain gain;
    gain.left = static_cast<int32_t>(std::lround(pan > 0 ? attenuated : amplitude));
    gain.right = static_cast<int32_t>(std::lround(pan < 0 ? attenuated : amplitude));
    return gain;
}

void MixScaled(int32_t* accumulator, const int16_t* samples, size_t frames, StereoGain gain) {
    // A sample times a gain of at most 65536 stays within 32 bits; the
    // added half rounds to nearest.
    const int32_t left = gain.left, right = gain.right;
    for (size_t i = 0; i < frames; ++i) {
        accumulator[2 * i] += (samples[2 * i] * left + 32768) >> 16;
        accumulator[2 * i + 1] += (samples[2 * i + 1] * right + 32768) >> 16;
    }
}

void Saturate(const int32_t* accumulator, int16_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(accumulator[i], -32768, 32767));
}

int32_t AmplitudeOfLoudness(int loudness) {
    const int64_t percent = std::clamp(loudness, 0, 100);
    return static_cast<int32_t>((percent * percent * 65536 + 5000) / 10000);
}

void ScaleAccumulated(int32_t* accumulator, size_t count, int32_t factor) {
    for (size_t i = 0; i < count; ++i)
        accumulator[i] = static_cast<int32_t>((int64_t(accumulator[i]) * factor + 32768) >> 16);
}

// ---- Conversion ----

SampleBlock::SampleBlock(size_t count) {
    if (count == 0)
        return;
    data_.reset(static_cast<int16_t*>(std::malloc(count * sizeof(int16_t))));
    if (!data_)
        throw std::bad_alloc();
    size_ = count;
}

SampleBlock::SampleBlock(const std::vector<int16_t>& samples) : SampleBlock(samples.size()) {
    if (size_ > 0)
        std::memcpy(data_.get(), samples.data(), size_ * sizeof(int16_t));
}

void SampleBlock::shrink(size_t count) {
    if (count >= size_)
        return;
    if (count == 0) {
        data_.reset();
        size_ = 0;
        return;
    }
    // Giving back the end of a block keeps its start in place (or copies it
    // once when the allocator prefers); a failure keeps the larger block.
    if (void* smaller = std::realloc(data_.get(), count * sizeof(int16_t))) {
        data_.release();
        data_.reset(static_cast<int16_t*>(smaller));
    }
    size_ = count;
}

bool ConvertToOutput(const PcmFormat& format, const uint8_t* bytes, size_t count, int outputRate,
                     SampleBlock* out) {
    *out = SampleBlock();
    SDL_AudioCVT cvt;
    if (!BuildConversion(format, outputRate, &cvt))
        return false;
    count -= count % static_cast<size_t>(format.frameBytes());
    if (count == 0)
        return true;
    const uint64_t working = static_cast<uint64_t>(count) * static_cast<uint64_t>(cvt.len_mult);
    if (working > static_cast<uint64_t>(INT32_MAX))
        return false;

    // Without a change of rate every frame converts on its own, so a long
    // sound is converted a piece at a time, the device hearing of every
    // piece as of a file (a device that shares its thread with a page lets
    // the page run meanwhile). The pieces give the same samples as one go.
    if (format.rate == outputRate && cvt.needed && cvt.len_ratio > 0.0) {
        constexpr size_t kPieceFrames = 16384;
        const size_t frameBytes = static_cast<size_t>(format.frameBytes());
        const size_t outFrameBytes = static_cast<size_t>(frameBytes * cvt.len_ratio);
        const size_t frames = count / frameBytes;
        SampleBlock block(frames * outFrameBytes / sizeof(int16_t));
        std::vector<uint8_t> piece(kPieceFrames * frameBytes * static_cast<size_t>(cvt.len_mult));
        uint8_t* written = reinterpret_cast<uint8_t*>(block.data());
        for (size_t done = 0; done < frames;) {
            if (done > 0)
                LoadingFile();
            const size_t n = std::min(kPieceFrames, frames - done);
            std::memcpy(piece.data(), bytes + done * frameBytes, n * frameBytes);
            cvt.buf = piece.data();
            cvt.len = static_cast<int>(n * frameBytes);
            if (SDL_ConvertAudio(&cvt) != 0 ||
                static_cast<size_t>(cvt.len_cvt) != n * outFrameBytes)
                return false;
            std::memcpy(written + done * outFrameBytes, piece.data(), n * outFrameBytes);
            done += n;
        }
        *out = std::move(block);
        return true;
    }

    // SDL converts in place, in one block as large as the conversion needs
    // at its widest step; the result is its first len_cvt bytes. The block
    // is not cleared first: SDL writes what it reads, and the pages it
    // never reaches are never touched.
    SampleBlock block((static_cast<size_t>(working) + 1) / 2);
    std::memcpy(block.data(), bytes, count);
    if (cvt.needed) {
        cvt.buf = reinterpret_cast<Uint8*>(block.data());
        cvt.len = static_cast<int>(count);
        if (SDL_ConvertAudio(&cvt) != 0)
            return false;
        count = static_cast<size_t>(cvt.len_cvt);
    }
    block.shrink(count / sizeof(int16_t));
    *out = std::move(block);
    return true;
}

uint64_t ConvertedFrames(const PcmFormat& format, uint64_t count, int outputRate) {
    if (format.frameBytes() <= 0 || format.rate <= 0 || outputRate <= 0)
        return 0;
    uint64_t frames = count / static_cast<uint64_t>(format.frameBytes());
    return frames * static_cast<uint64_t>(outputRate) / static_cast<uint64_t>(format.rate);
}

uint64_t ConversionWorkingBytes(const PcmFormat& format, uint64_t count, int outputRate) {
    SDL_AudioCVT cvt;
    if (!BuildConversion(format, outputRate, &cvt))
        return 0;
    return count * static_cast<uint64_t>(cvt.len_mult);
}

// ---- Voices ----

struct Mixer::Voice {
    SampleBlock samples; // stereo frames at the output rate; none: silence
    size_t length = 0;   // in frames
    size_t position = 0; // the next frame to mix
    bool playing = false;
    bool looping = false;
    StereoGain gain;
};

MixerLock::MixerLock() : mutex_(SDL_CreateMutex()) {
    if (!mutex_)
        throw std::bad_alloc();
}

MixerLock::~MixerLock() {
    SDL_DestroyMutex(mutex_);
}

void MixerLock::lock() {
    SDL_LockMutex(mutex_);
}

void MixerLock::unlock() {
    SDL_UnlockMutex(mutex_);
}

Mixer::Mixer(int outputRate) : outputRate_(outputRate), accumulator_(2 * kChunkFrames) {}

Mixer::~Mixer() {
    for (Voice* voice : voices_)
        delete voice;
}

int Mixer::outputRate() const {
    MixerLockHold lock(mutex_);
    return outputRate_;
}

void Mixer::setOutputRate(int rate) {
    MixerLockHold lock(mutex_);
    outputRate_ = rate;
}

Mixer::Voice* Mixer::addVoice() {
    auto voice = std::make_unique<Voice>();
    MixerLockHold lock(mutex_);
    voices_.push_back(voice.get());
    return voice.release();
}

void Mixer::removeVoice(Voice* voice) {
    {
        MixerLockHold lock(mutex_);
        voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
    }
    delete voice;
}

void Mixer::setSamples(Voice* voice, SampleBlock stereoFrames) {
    size_t length = stereoFrames.size() / 2;
    replace(voice, &stereoFrames, length);
}

void Mixer::setSilence(Voice* voice, size_t frames) {
    SampleBlock none;
    replace(voice, &none, frames);
}

void Mixer::replace(Voice* voice, SampleBlock* samples, size_t length) {
    {
        MixerLockHold lock(mutex_);
        std::swap(voice->samples, *samples);
        voice->length = length;
        if (voice->position >= length) {
            voice->position = 0;
            if (!voice->looping)
                voice->playing = false;
        }
    }
    // The old samples are freed by the caller, after the lock is released.
}

void Mixer::setGain(Voice* voice, StereoGain gain) {
    MixerLockHold lock(mutex_);
    voice->gain = gain;
}

void Mixer::play(Voice* voice, bool looping) {
    MixerLockHold lock(mutex_);
    voice->looping = looping;
    // A one-shot of no length has nothing to play and is over at once.
    voice->playing = looping || voice->length > 0;
}

void Mixer::stop(Voice* voice) {
    MixerLockHold lock(mutex_);
    voice->playing = false;
}

void Mixer::setLoudness(int loudness) {
    const int32_t amplitude = AmplitudeOfLoudness(loudness);
    MixerLockHold lock(mutex_);
    loudness_ = amplitude;
}

Mixer::VoiceStatus Mixer::status(Voice* voice) const {
    MixerLockHold lock(mutex_);
    return VoiceStatus{voice->playing, voice->looping};
}

bool Mixer::render(int16_t* out, size_t frames) {
    MixerLockHold lock(mutex_);
    while (frames > 0) {
        size_t chunk = std::min(frames, kChunkFrames);
        std::fill(accumulator_.begin(), accumulator_.begin() + 2 * chunk, 0);
        for (Voice* voice : voices_)
            if (voice->playing)
                mixVoice(*voice, accumulator_.data(), chunk);
        if (loudness_ != 65536)
            ScaleAccumulated(accumulator_.data(), 2 * chunk, loudness_);
        Saturate(accumulator_.data(), out, 2 * chunk);
        out += 2 * chunk;
        frames -= chunk;
    }
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice* v) { return v->playing; });
}

void Mixer::mixVoice(Voice& voice, int32_t* accumulator, size_t frames) {
    const size_t length = voice.length;
    if (length == 0)
        return; // a looping voice of no length plays silence
    const bool audible = !voice.samples.empty() && (voice.gain.left != 0 || voice.gain.right != 0);
    size_t done = 0;
    while (done < frames && voice.playing) {
        size_t take = std::min(length - voice.position, frames - done);
        if (audible)
            MixScaled(accumulator + 2 * done, voice.samples.data() + 2 * voice.position, take,
                      voice.gain);
        voice.position += take;
        done += take;
        if (voice.position == length) {
            // The end: a loop starts over, a one-shot stops and is rewound so
            // that its next play starts from the beginning.
            voice.position = 0;
            voice.playing = voice.looping;
        }
    }
}

} // namespace standin
