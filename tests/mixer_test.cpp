// The software mixer: gains and saturation as plain routines, and what the
// stand-in's DirectSound buffers sound like on the headless device's output.
#include "wav_fixture.h"

#include <dsound.h>
#include <windows.h>

#include <standin/headless_device.h>
#include <standin/mixer.h>

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

namespace {

using standin::StereoGain;

TEST(MixerRoutines, GainFollowsHundredthsOfADecibel) {
    struct Case {
        int32_t volume, pan, left, right;
    };
    const Case cases[] = {
        {0, 0, 65536, 65536},    {-2000, 0, 6554, 6554},   {-1000, 0, 20724, 20724},
        {-10000, 0, 0, 0},       {-9999, 0, 1, 1},         {0, 2000, 6554, 65536},
        {0, -2000, 65536, 6554}, {-2000, 2000, 655, 6554}, {0, 10000, 0, 65536},
        {0, -10000, 65536, 0},
    };
    for (const Case& c : cases) {
        StereoGain gain = standin::GainOf(c.volume, c.pan);
        EXPECT_EQ(gain.left, c.left) << c.volume << " " << c.pan;
        EXPECT_EQ(gain.right, c.right) << c.volume << " " << c.pan;
    }
}

TEST(MixerRoutines, ALongSoundAtTheOutputRateConvertsAsInOneGo) {
    // Without a change of rate the conversion goes a piece at a time (the
    // device may let a page run between pieces): the samples must be those
    // SDL makes of the whole sound at once, for 16 and 8 bits, over several
    // pieces and a short last one.
    for (int bits : {16, 8}) {
        standin::PcmFormat format;
        format.channels = 1;
        format.rate = 22050;
        format.bitsPerSample = bits;
        const size_t frames = 40000;
        std::vector<uint8_t> bytes(frames * static_cast<size_t>(format.frameBytes()));
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7919 >> 3);
        SDL_AudioCVT cvt;
        ASSERT_GE(SDL_BuildAudioCVT(&cvt, bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, 1, 22050,
                                    AUDIO_S16SYS, 2, 22050),
                  0);
        std::vector<uint8_t> whole(bytes.size() * static_cast<size_t>(cvt.len_mult));
        std::memcpy(whole.data(), bytes.data(), bytes.size());
        cvt.buf = whole.data();
        cvt.len = static_cast<int>(bytes.size());
        ASSERT_EQ(SDL_ConvertAudio(&cvt), 0);

        standin::SampleBlock out;
        ASSERT_TRUE(standin::ConvertToOutput(format, bytes.data(), bytes.size(), 22050, &out));
        ASSERT_EQ(out.size() * sizeof(int16_t), static_cast<size_t>(cvt.len_cvt)) << bits;
        EXPECT_EQ(std::memcmp(out.data(), whole.data(), out.size() * sizeof(int16_t)), 0) << bits;
    }
}

TEST(MixerRoutines, MixAddsScaledSamplesAndSaturateClampsTheSum) {
    struct Case {
        std::vector<std::pair<int16_t, StereoGain>> inputs; // one frame, same sample both sides
        int16_t left, right;
    };
    const StereoGain full{65536, 65536};
    const Case cases[] = {
        {{{12345, full}}, 12345, 12345},
        {{{-12345, full}}, -12345, -12345},
        {{{10000, {6554, 32768}}}, 1000, 5000},
        {{{30000, full}, {30000, full}}, 32767, 32767},
        {{{-30000, full}, {-30000, full}}, -32768, -32768},
        {{{32767, full}, {-32768, full}}, -1, -1},
        {{{20000, full}, {-5000, full}, {1000, {0, 65536}}}, 15000, 16000},
        {{{-32768, full}, {-32768, full}, {-32768, full}, {-32768, full}}, -32768, -32768},
    };
    for (const Case& c : cases) {
        int32_t accumulator[2] = {0, 0};
        for (const auto& [sample, gain] : c.inputs) {
            int16_t frame[2] = {sample, sample};
            standin::MixScaled(accumulator, frame, 1, gain);
        }
        int16_t out[2];
        standin::Saturate(accumulator, out, 2);
        EXPECT_EQ(out[0], c.left);
        EXPECT_EQ(out[1], c.right);
    }
}

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A DirectSound object on a headless device, with helpers to make buffers
// and to read what came out.
class DirectSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The output runs at 44.1 kHz here, not at the rate DirectSound asks
        // for: 16-bit stereo at that rate then passes unchanged, and every
        // millisecond is 44.1 frames.
        device.audioRate = 44100;
        standin::SetCurrentDevice(&device);
        WNDCLASS windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.lpszClassName = "Sound Test";
        RegisterClass(&windowClass);
        window =
            CreateWindowEx(0, "Sound Test", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
        ASSERT_EQ(DirectSoundCreate(NULL, &directSound, NULL), DS_OK);
        ASSERT_EQ(directSound->SetCooperativeLevel(window, DSSCL_NORMAL), DS_OK);
    }
    void TearDown() override {
        for (LPDIRECTSOUNDBUFFER buffer : buffers)
            buffer->Release();
        if (directSound)
            directSound->Release();
        standin::SetCurrentDevice(nullptr);
    }

    static WAVEFORMATEX Format(int channels, int rate, int bits) {
        WAVEFORMATEX format = {};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = static_cast<WORD>(channels);
        format.nSamplesPerSec = static_cast<DWORD>(rate);
        format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        format.wBitsPerSample = static_cast<WORD>(bits);
        return format;
    }

    static DSBUFFERDESC Desc(WAVEFORMATEX* format, DWORD bytes) {
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof(DSBUFFERDESC);
        desc.dwFlags =
            DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = format;
        return desc;
    }

    // A buffer of the given format holding `bytes`, written through Lock and Unlock.
    LPDIRECTSOUNDBUFFER Make(WAVEFORMATEX format, const std::string& bytes) {
        DSBUFFERDESC desc = Desc(&format, static_cast<DWORD>(bytes.size()));
        LPDIRECTSOUNDBUFFER buffer = NULL;
        EXPECT_EQ(directSound->CreateSoundBuffer(&desc, &buffer, NULL), DS_OK);
        if (!buffer)
            return NULL;
        LPVOID region = NULL;
        DWORD regionBytes = 0;
        EXPECT_EQ(buffer->Lock(0, desc.dwBufferBytes, &region, &regionBytes, NULL, NULL, 0), DS_OK);
        EXPECT_EQ(regionBytes, desc.dwBufferBytes);
        std::memcpy(region, bytes.data(), regionBytes);
        EXPECT_EQ(buffer->Unlock(region, regionBytes, NULL, 0), DS_OK);
        buffers.push_back(buffer);
        return buffer;
    }

    // 16-bit stereo at 44.1 kHz, the same sample on both sides: the output
    // format itself, so every sample passes unchanged.
    LPDIRECTSOUNDBUFFER MakeStereo(const std::vector<int16_t>& samples) {
        std::vector<int16_t> both;
        for (int16_t sample : samples)
            both.insert(both.end(), {sample, sample});
        return Make(Format(2, 44100, 16), wav::Pcm16(both));
    }

    static std::vector<int16_t> Ramp(int frames) {
        std::vector<int16_t> samples(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            samples[i] = static_cast<int16_t>(i + 1);
        return samples;
    }

    DWORD Status(LPDIRECTSOUNDBUFFER buffer) {
        DWORD status = 0xDEAD;
        EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
        return status;
    }

    size_t FramesHeard() const { return device.audio().size() / 2; }
    int16_t Left(size_t frame) const { return device.audio().at(2 * frame); }
    int16_t Right(size_t frame) const { return device.audio().at(2 * frame + 1); }

    standin::HeadlessDevice device;
    HWND window = NULL;
    LPDIRECTSOUND directSound = NULL;
    std::vector<LPDIRECTSOUNDBUFFER> buffers;
};

TEST_F(DirectSoundTest, VolumeAndPanScaleTheSamples) {
    struct Case {
        LONG volume, pan;
        int left, right;
    };
    const Case cases[] = {
        {0, 0, 10000, 10000},     {-2000, 0, 1000, 1000}, {-600, 0, 5012, 5012},
        {-10000, 0, 0, 0},        {0, 2000, 1000, 10000}, {0, -2000, 10000, 1000},
        {-2000, -10000, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", pan " << c.pan);
        LPDIRECTSOUNDBUFFER buffer = MakeStereo(std::vector<int16_t>(4410, 10000));
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
        size_t start = FramesHeard();
        ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        device.advance(10);
        ASSERT_EQ(FramesHeard(), start + 441);
        for (size_t frame = start; frame < FramesHeard(); ++frame) {
            ASSERT_NEAR(Left(frame), c.left, 1) << frame;
            ASSERT_NEAR(Right(frame), c.right, 1) << frame;
        }
        buffer->Stop();
    }
}

TEST_F(DirectSoundTest, TwoBuffersSumAndSaturateInsteadOfWrapping) {
    LPDIRECTSOUNDBUFFER first = MakeStereo({25000, -25000, 10000, 20000});
    LPDIRECTSOUNDBUFFER second = MakeStereo({25000, -25000, 5000, -30000});
    first->Play(0, 0, 0);
    second->Play(0, 0, 0);
    device.advance(1);
    const int16_t expected[] = {32767, -32768, 15000, -10000, 0};
    for (size_t frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(Left(frame), expected[frame]) << frame;
        EXPECT_EQ(Right(frame), expected[frame]) << frame;
    }
}

// The output may rest once nothing plays: render says when that is. A
// voice whose samples are silence still plays.
TEST(MixerRender, TellsWhetherAVoiceStillPlays) {
    standin::Mixer mixer(44100);
    std::vector<int16_t> out(2 * 100);
    EXPECT_FALSE(mixer.render(out.data(), 100)) << "no voice";
    standin::Mixer::Voice* quiet = mixer.addVoice();
    mixer.setSamples(quiet, standin::SampleBlock(std::vector<int16_t>(2 * 150, 0)));
    mixer.play(quiet, false);
    EXPECT_TRUE(mixer.render(out.data(), 100)) << "silence, still playing";
    EXPECT_FALSE(mixer.render(out.data(), 100)) << "its end within the block";
    mixer.play(quiet, true);
    for (int block = 0; block < 4; ++block)
        EXPECT_TRUE(mixer.render(out.data(), 100)) << "a loop, block " << block;
    mixer.stop(quiet);
    EXPECT_FALSE(mixer.render(out.data(), 100));
}

// The player's loudness scales the mixed sum after the voices' own gains:
// 100 leaves every sample as it was, 50 is a quarter of the amplitude
// ((50 / 100) squared), 0 is silence while the voice still plays.
TEST(MixerRender, LoudnessScalesTheMixedOutput) {
    const std::vector<int16_t> samples = {32767, -32768, 20000, -20000, 1, -1, 3, 30000};
    struct Case {
        int loudness;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {100, samples},
        {50, {8192, -8192, 5000, -5000, 0, 0, 1, 7500}},
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        standin::Mixer mixer(22050);
        standin::Mixer::Voice* voice = mixer.addVoice();
        mixer.setSamples(voice, standin::SampleBlock(samples));
        mixer.setLoudness(c.loudness);
        mixer.play(voice, false);
        std::vector<int16_t> out(samples.size());
        mixer.render(out.data(), samples.size() / 2);
        EXPECT_EQ(out, c.expected) << "loudness " << c.loudness;
    }
    // The sum is scaled before it is clamped: at 50 two loud voices are not clipped.
    standin::Mixer mixer(22050);
    for (int i = 0; i < 2; ++i) {
        standin::Mixer::Voice* voice = mixer.addVoice();
        mixer.setSamples(voice, standin::SampleBlock(std::vector<int16_t>{30000, -30000}));
        mixer.play(voice, false);
    }
    mixer.setLoudness(50);
    std::vector<int16_t> out(2);
    mixer.render(out.data(), 1);
    EXPECT_EQ(out, (std::vector<int16_t>{15000, -15000}));
}

TEST_F(DirectSoundTest, AOneShotStopsWhenItsSamplesHaveBeenPlayedAndThenStartsOver) {
    LPDIRECTSOUNDBUFFER buffer = MakeStereo(Ramp(441)); // 10 ms
    EXPECT_EQ(Status(buffer), 0u);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
    device.advance(9);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
    device.advance(2);
    EXPECT_EQ(Status(buffer), 0u);
    ASSERT_EQ(FramesHeard(), 485u);
    for (size_t frame = 0; frame < 441; ++frame)
        ASSERT_EQ(Left(frame), int(frame + 1)) << frame;
    for (size_t frame = 441; frame < 485; ++frame)
        ASSERT_EQ(Left(frame), 0) << frame;

    // Played again after its end, it starts from the beginning.
    buffer->Play(0, 0, 0);
    device.advance(1);
    EXPECT_EQ(Left(485), 1);
    EXPECT_EQ(Left(485 + 43), 44);
}

TEST_F(DirectSoundTest, PlayOnAPlayingBufferGoesOnWithTheNewValuesAndFlags) {
    LPDIRECTSOUNDBUFFER buffer = MakeStereo(Ramp(4410));
    buffer->Play(0, 0, 0);
    device.advance(10); // frames 1 to 441 heard
    buffer->SetVolume(-2000);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    device.advance(10);
    // Not restarted: sample 442 follows, at a tenth.
    EXPECT_EQ(Left(441), 44);
    EXPECT_EQ(Left(881), 88);
    // Looping now: it passes its end without stopping.
    device.advance(110);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(Left(4410), 0); // sample 1 at a tenth rounds to 0
    EXPECT_EQ(Left(4410 + 999), 100);

    // Stop holds the position; a later one-shot play goes on from there.
    buffer->Stop();
    EXPECT_EQ(Status(buffer), 0u);
    size_t stoppedAt = FramesHeard();
    device.advance(10);
    EXPECT_EQ(Left(stoppedAt + 5), 0);
    buffer->SetVolume(0);
    buffer->Play(0, 0, 0);
    device.advance(1);
    size_t position = stoppedAt % 4410; // frames of the ramp heard in this round
    EXPECT_EQ(Left(stoppedAt + 441), int(position + 1));
}

TEST_F(DirectSoundTest, OtherFormatsAreConvertedToTheOutput) {
    // 16-bit stereo at the output rate passes unchanged.
    LPDIRECTSOUNDBUFFER stereo = Make(Format(2, 44100, 16), wav::Pcm16({100, -200, 300, -400}));
    stereo->Play(0, 0, 0);
    device.advance(1);
    EXPECT_EQ(Left(0), 100);
    EXPECT_EQ(Right(0), -200);
    EXPECT_EQ(Left(1), 300);
    EXPECT_EQ(Right(1), -400);
    EXPECT_EQ(Left(2), 0);

    // Mono at the output rate goes to both sides (within SDL's rounding).
    size_t monoStart = FramesHeard();
    LPDIRECTSOUNDBUFFER mono = Make(Format(1, 44100, 16), wav::Pcm16({20000, -20000, 7}));
    mono->Play(0, 0, 0);
    device.advance(1);
    const int expected[] = {20000, -20000, 7, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(Left(monoStart + i), expected[i], 1) << i;
        EXPECT_EQ(Left(monoStart + i), Right(monoStart + i)) << i;
    }

    // 8-bit mono at half the rate: unsigned samples around 128, twice as
    // many frames out; 0xC0 is a quarter of full scale above the middle.
    size_t start = FramesHeard();
    LPDIRECTSOUNDBUFFER low = Make(Format(1, 22050, 8), std::string(2205, char(0xC0)));
    low->Play(0, 0, 0);
    EXPECT_EQ(Status(low), DSBSTATUS_PLAYING);
    device.advance(300);
    EXPECT_EQ(Status(low), 0u);
    size_t heard = 0;
    for (size_t frame = start; frame < FramesHeard(); ++frame)
        if (Left(frame) != 0)
            ++heard;
    EXPECT_NEAR(double(heard), 4410.0, 50.0);
    for (size_t frame = start + 1000; frame < start + 3000; ++frame) {
        ASSERT_NEAR(Left(frame), 16384, 200) << frame;
        ASSERT_EQ(Left(frame), Right(frame)) << frame;
    }
}

TEST_F(DirectSoundTest, CreateSoundBufferRefusesWhatItCannotPlay) {
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        DWORD bytes;
        DWORD descSize;
        HRESULT expected;
    };
    WAVEFORMATEX good = Format(1, 44100, 16);
    WAVEFORMATEX float32 = Format(1, 44100, 32);
    float32.wFormatTag = 3;
    WAVEFORMATEX misaligned = good;
    misaligned.nBlockAlign = 4;
    const Case cases[] = {
        {"a record of another size", good, 1000, sizeof(DSBUFFERDESC) - 4, DSERR_INVALIDPARAM},
        {"no bytes", good, 0, sizeof(DSBUFFERDESC), DSERR_INVALIDPARAM},
        {"below the minimum size", good, DSBSIZE_MIN - 1, sizeof(DSBUFFERDESC), DSERR_INVALIDPARAM},
        {"beyond the maximum size", good, DSBSIZE_MAX + 1u, sizeof(DSBUFFERDESC),
         DSERR_INVALIDPARAM},
        {"24 bits", Format(1, 44100, 24), 999, sizeof(DSBUFFERDESC), DSERR_BADFORMAT},
        {"32-bit float", float32, 1000, sizeof(DSBUFFERDESC), DSERR_BADFORMAT},
        {"three channels", Format(3, 44100, 16), 1200, sizeof(DSBUFFERDESC), DSERR_BADFORMAT},
        {"no channels", Format(0, 44100, 16), 1000, sizeof(DSBUFFERDESC), DSERR_BADFORMAT},
        {"a rate below the minimum", Format(1, 50, 16), 1000, sizeof(DSBUFFERDESC),
         DSERR_BADFORMAT},
        {"a block size that does not match", misaligned, 1000, sizeof(DSBUFFERDESC),
         DSERR_BADFORMAT},
        // 100 Hz 8-bit mono becomes 1764 times larger at the output rate.
        {"too large once mixed", Format(1, 100, 8), 200000, sizeof(DSBUFFERDESC),
         DSERR_OUTOFMEMORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WAVEFORMATEX format = c.format;
        DSBUFFERDESC desc = Desc(&format, c.bytes);
        desc.dwSize = c.descSize;
        LPDIRECTSOUNDBUFFER buffer = reinterpret_cast<LPDIRECTSOUNDBUFFER>(&desc);
        EXPECT_EQ(directSound->CreateSoundBuffer(&desc, &buffer, NULL), c.expected);
        EXPECT_EQ(buffer, nullptr);
    }
    // The smallest of each accepted kind.
    for (WAVEFORMATEX format : {Format(1, 100, 8), Format(2, 200000, 16), Format(2, 8000, 8)}) {
        DSBUFFERDESC desc = Desc(&format, DSBSIZE_MIN);
        LPDIRECTSOUNDBUFFER buffer = NULL;
        EXPECT_EQ(directSound->CreateSoundBuffer(&desc, &buffer, NULL), DS_OK);
        ASSERT_NE(buffer, nullptr);
        buffers.push_back(buffer);
    }
}

TEST_F(DirectSoundTest, LockAndUnlockCheckTheirRegions) {
    LPDIRECTSOUNDBUFFER buffer = MakeStereo(std::vector<int16_t>(100, 1)); // 400 bytes
    LPVOID region = NULL, second = NULL;
    DWORD bytes = 0, secondBytes = 0;
    EXPECT_EQ(buffer->Unlock(region, 0, NULL, 0), DSERR_INVALIDCALL);
    EXPECT_EQ(buffer->Lock(0, 401, &region, &bytes, NULL, NULL, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(400, 4, &region, &bytes, NULL, NULL, 0), DSERR_INVALIDPARAM);
    // A region that runs past the end needs the second pointer.
    EXPECT_EQ(buffer->Lock(300, 200, &region, &bytes, NULL, NULL, 0), DSERR_INVALIDPARAM);
    ASSERT_EQ(buffer->Lock(300, 200, &region, &bytes, &second, &secondBytes, 0), DS_OK);
    EXPECT_EQ(bytes, 100u);
    EXPECT_EQ(secondBytes, 100u);
    EXPECT_EQ(buffer->Lock(0, 2, &region, &bytes, NULL, NULL, 0), DSERR_INVALIDCALL);
    EXPECT_EQ(buffer->Unlock(static_cast<char*>(region) + 2, bytes, second, secondBytes),
              DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Unlock(region, bytes + 1, second, secondBytes), DSERR_INVALIDPARAM);
    // What was written across the end is heard at the end and at the start.
    std::memset(region, 0, bytes);
    std::memset(second, 0, secondBytes);
    EXPECT_EQ(buffer->Unlock(region, bytes, second, secondBytes), DS_OK);
    buffer->Play(0, 0, 0);
    device.advance(3);
    EXPECT_EQ(Left(0), 0);
    EXPECT_EQ(Left(25), 1);
    EXPECT_EQ(Left(74), 1);
    EXPECT_EQ(Left(75), 0);
}

TEST_F(DirectSoundTest, ReleasingTheObjectClosesTheOutput) {
    EXPECT_TRUE(device.audioOpen());
    EXPECT_EQ(device.audioSpec().rate, 44100);
    EXPECT_EQ(device.audioSpec().channels, 2);
    LPDIRECTSOUNDBUFFER buffer = MakeStereo(std::vector<int16_t>(44100, 1000));
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(directSound->Release(), 0u);
    directSound = NULL;
    EXPECT_FALSE(device.audioOpen());
    // A buffer that outlives its DirectSound object is still safe to use.
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    buffer->Stop();
}

TEST(DirectSoundCreateTest, FailsWithoutAnAudioOutput) {
    standin::HeadlessDevice device;
    device.audioAvailable = false;
    standin::SetCurrentDevice(&device);
    LPDIRECTSOUND directSound = reinterpret_cast<LPDIRECTSOUND>(&device);
    HRESULT result = DirectSoundCreate(NULL, &directSound, NULL);
    EXPECT_TRUE(FAILED(result));
    EXPECT_EQ(directSound, nullptr);
    // Nothing is left behind: a later attempt with an output succeeds.
    device.audioAvailable = true;
    ASSERT_EQ(DirectSoundCreate(NULL, &directSound, NULL), DS_OK);
    directSound->Release();
    standin::SetCurrentDevice(nullptr);
}

} // namespace
