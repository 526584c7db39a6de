// DirectSound: one DirectSound object that owns the device's audio output and
// a software mixer, and static sound buffers whose samples are converted to
// the output format when they are unlocked.
#include <dsound.h>

#include <standin/services.h>
#include <standin/fail.h>
#include <standin/mixer.h>
#include <standin/player_choices.h>

#include "ref_counted.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

using standin::Mixer;

// The buffer capabilities the stand-in knows: a static buffer with
// frequency, pan and volume controls, or any part of that.
constexpr DWORD kKnownBufferFlags =
    DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// Whether a DirectSound object exists: the device has one audio output.
bool directSoundAlive = false;

// All sound buffers together hold at most this many bytes, counting both
// their own contents and their samples at the output rate. Plenty for any set
// of sounds, while twenty damaged files that each claim the largest size
// cannot take the machine's memory: a buffer beyond it is refused as out of
// memory, as DirectSound refuses one when memory runs out.
constexpr uint64_t kSoundMemoryLimit = 256u << 20;
uint64_t soundMemoryHeld = 0;

// What a buffer of `bytes` in `format` holds: its bytes, and its samples
// converted to 16-bit stereo at the output rate.
uint64_t SoundMemoryOf(const standin::PcmFormat& format, DWORD bytes, int outputRate) {
    return bytes + standin::ConvertedFrames(format, bytes, outputRate) * 2 * sizeof(int16_t);
}

// The most a buffer of `bytes` in `format` takes at any moment: while its
// samples are converted (at Unlock), the conversion's working block, which
// SDL fills at its widest step (32-bit floats), stands beside the bytes in
// place of the samples it becomes.
uint64_t SoundMemoryPeakOf(const standin::PcmFormat& format, DWORD bytes, int outputRate) {
    return std::max(SoundMemoryOf(format, bytes, outputRate),
                    bytes + standin::ConversionWorkingBytes(format, bytes, outputRate));
}

// The PCM formats the mixer plays; false for anything else.
bool PlayableFormat(const WAVEFORMATEX& format, standin::PcmFormat* pcm) {
    if (format.wFormatTag != WAVE_FORMAT_PCM)
        return false;
    if (format.nChannels != 1 && format.nChannels != 2)
        return false;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16)
        return false;
    if (format.nSamplesPerSec < DSBFREQUENCY_MIN || format.nSamplesPerSec > DSBFREQUENCY_MAX)
        return false;
    if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8)
        return false;
    pcm->rate = static_cast<int>(format.nSamplesPerSec);
    pcm->channels = format.nChannels;
    pcm->bitsPerSample = format.wBitsPerSample;
    return true;
}

class SoundBuffer final : public standin::RefCounted<IDirectSoundBuffer> {
  public:
    // A new buffer holds silence: its voice plays nothing for its length
    // until samples are written.
    SoundBuffer(std::shared_ptr<Mixer> mixer, const standin::PcmFormat& format, DWORD flags,
                DWORD bytes)
        : mixer_(std::move(mixer)), format_(format), flags_(flags),
          bytes_(bytes, format.bitsPerSample == 8 ? 0x80 : 0x00),
          memory_(SoundMemoryOf(format, bytes, mixer_->outputRate())) {
        voice_ = mixer_->addVoice();
        mixer_->setSilence(voice_, standin::ConvertedFrames(format_, bytes, mixer_->outputRate()));
        soundMemoryHeld += memory_;
    }

    HRESULT GetStatus(LPDWORD status) override {
        if (!status)
            return DSERR_INVALIDPARAM;
        Mixer::VoiceStatus voice = mixer_->status(voice_);
        *status = 0;
        if (voice.playing)
            *status = DSBSTATUS_PLAYING | (voice.looping ? DSBSTATUS_LOOPING : 0);
        return DS_OK;
    }

    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, LPDWORD audioBytes1,
                 LPVOID* audioPtr2, LPDWORD audioBytes2, DWORD flags) override {
        if (flags != 0)
            standin::Unsupported("IDirectSoundBuffer::Lock",
                                 "only flags 0 (a region from the given offset) are supported");
        const DWORD size = static_cast<DWORD>(bytes_.size());
        if (!audioPtr1 || !audioBytes1 || offset >= size || bytes == 0 || bytes > size)
            return DSERR_INVALIDPARAM;
        if (locked_)
            return DSERR_INVALIDCALL;
        // A region that runs past the end goes on at the start of the buffer.
        DWORD first = std::min(bytes, size - offset);
        DWORD second = bytes - first;
        if (second > 0 && (!audioPtr2 || !audioBytes2))
            return DSERR_INVALIDPARAM;
        *audioPtr1 = bytes_.data() + offset;
        *audioBytes1 = first;
        if (audioPtr2)
            *audioPtr2 = second > 0 ? bytes_.data() : nullptr;
        if (audioBytes2)
            *audioBytes2 = second;
        locked_ = true;
        lockedPtr1_ = bytes_.data() + offset;
        lockedBytes1_ = first;
        lockedBytes2_ = second;
        return DS_OK;
    }

    HRESULT Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2,
                   DWORD audioBytes2) override {
        if (!locked_)
            return DSERR_INVALIDCALL;
        if (audioPtr1 != lockedPtr1_ || audioBytes1 > lockedBytes1_ ||
            (audioPtr2 && (audioPtr2 != bytes_.data() || lockedBytes2_ == 0)) ||
            audioBytes2 > lockedBytes2_ || (!audioPtr2 && audioBytes2 != 0))
            return DSERR_INVALIDPARAM;
        locked_ = false;
        standin::SampleBlock converted;
        try {
            if (!ConvertToOutput(format_, bytes_.data(), bytes_.size(), mixer_->outputRate(),
                                 &converted))
                return DSERR_GENERIC;
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
        mixer_->setSamples(voice_, std::move(converted));
        return DS_OK;
    }

    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override {
        if (flags & ~DSBPLAY_LOOPING)
            standin::Unsupported("IDirectSoundBuffer::Play", "only DSBPLAY_LOOPING is supported");
        // Priorities belong to buffers whose voice is chosen at play time.
        if (reserved != 0 || priority != 0)
            return DSERR_INVALIDPARAM;
        mixer_->play(voice_, (flags & DSBPLAY_LOOPING) != 0);
        standin::CurrentSound().soundStarted();
        return DS_OK;
    }

    HRESULT Stop() override {
        mixer_->stop(voice_);
        return DS_OK;
    }

    HRESULT SetVolume(LONG volume) override {
        if (!(flags_ & DSBCAPS_CTRLVOLUME))
            return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
            return DSERR_INVALIDPARAM;
        volume_ = volume;
        mixer_->setGain(voice_, standin::GainOf(volume_, pan_));
        return DS_OK;
    }

    HRESULT SetPan(LONG pan) override {
        if (!(flags_ & DSBCAPS_CTRLPAN))
            return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
            return DSERR_INVALIDPARAM;
        pan_ = pan;
        mixer_->setGain(voice_, standin::GainOf(volume_, pan_));
        return DS_OK;
    }

  private:
    ~SoundBuffer() override {
        if (voice_)
            mixer_->removeVoice(voice_);
        soundMemoryHeld -= memory_;
    }

    std::shared_ptr<Mixer> mixer_;
    Mixer::Voice* voice_ = nullptr;
    standin::PcmFormat format_;
    DWORD flags_;
    std::vector<BYTE> bytes_; // the buffer's contents in its own format
    uint64_t memory_;         // its part of soundMemoryHeld
    bool locked_ = false;
    BYTE* lockedPtr1_ = nullptr;
    DWORD lockedBytes1_ = 0;
    DWORD lockedBytes2_ = 0;
    LONG volume_ = 0;
    LONG pan_ = 0;
};

class DirectSound final : public standin::RefCounted<IDirectSound> {
  public:
    // Opens the device's audio output with the mixer behind it; false when
    // there is no audio output.
    bool open() {
        standin::AudioSpec wanted;
        standin::AudioSpec obtained;
        mixer_ = std::make_shared<Mixer>(wanted.rate);
        std::shared_ptr<Mixer> mixer = mixer_;
        output_ = &standin::CurrentSound();
        auto render = [mixer](int16_t* out, int frames) {
            mixer->setLoudness(standin::Loudness());
            return mixer->render(out, static_cast<size_t>(frames));
        };
        if (!output_->openAudio(wanted, render, &obtained))
            return false;
        if (obtained.channels != 2) {
            output_->closeAudio();
            return false;
        }
        mixer_->setOutputRate(obtained.rate);
        audioOpen_ = true;
        return true;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
        if (level != DSSCL_NORMAL)
            standin::Unsupported("IDirectSound::SetCooperativeLevel",
                                 "only DSSCL_NORMAL is supported");
        if (!window)
            return DSERR_INVALIDPARAM;
        return DS_OK;
    }

    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer,
                              LPUNKNOWN outer) override {
        if (outer)
            standin::Unsupported("IDirectSound::CreateSoundBuffer",
                                 "aggregation (an outer object) is not supported");
        if (!buffer)
            return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        if (!desc || desc->dwSize != sizeof(DSBUFFERDESC))
            return DSERR_INVALIDPARAM;
        if (desc->dwFlags & ~kKnownBufferFlags)
            standin::Unsupported("IDirectSound::CreateSoundBuffer",
                                 "only static buffers with frequency, pan and volume control "
                                 "are supported");
        if (desc->dwReserved != 0 || !desc->lpwfxFormat)
            return DSERR_INVALIDPARAM;
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        standin::PcmFormat format;
        if (!PlayableFormat(*desc->lpwfxFormat, &format))
            return DSERR_BADFORMAT;
        // The conversion to the output format must fit in a buffer too: a
        // short buffer at a very low rate would otherwise grow without bound.
        if (standin::ConversionWorkingBytes(format, desc->dwBufferBytes, mixer_->outputRate()) >
            DSBSIZE_MAX)
            return DSERR_OUTOFMEMORY;

        // Checked before anything is taken, at the buffer's largest: a size
        // field that claims far more than its file holds costs nothing then.
        if (soundMemoryHeld + SoundMemoryPeakOf(format, desc->dwBufferBytes, mixer_->outputRate()) >
            kSoundMemoryLimit)
            return DSERR_OUTOFMEMORY;

        try {
            *buffer = new SoundBuffer(mixer_, format, desc->dwFlags, desc->dwBufferBytes);
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
        return DS_OK;
    }

  private:
    ~DirectSound() override {
        // The buffers may outlive this object; they keep the mixer, but
        // nothing is heard of them once the output is closed.
        if (audioOpen_)
            output_->closeAudio();
        directSoundAlive = false;
    }

    std::shared_ptr<Mixer> mixer_;
    standin::SoundOutput* output_ = nullptr;
    bool audioOpen_ = false;
};

} // namespace

HRESULT WINAPI DirectSoundCreate(LPCGUID device, LPDIRECTSOUND* directSound, LPUNKNOWN outer) {
    if (device)
        standin::Unsupported("DirectSoundCreate", "only the default device (NULL) is supported");
    if (outer)
        standin::Unsupported("DirectSoundCreate", "aggregation (an outer object) is not supported");
    if (!directSound)
        return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    if (directSoundAlive)
        standin::Unsupported("DirectSoundCreate",
                             "only one DirectSound object at a time is supported");
    directSoundAlive = true;
    auto* made = new DirectSound();
    if (!made->open()) {
        made->Release();
        return DSERR_NODRIVER;
    }
    *directSound = made;
    return DS_OK;
}
