// The memory a sound may take: a buffer is refused before anything is taken
// when its bytes and the conversion of its samples to the output format would
// pass the limit of all sound buffers together, counted at their largest
// moment, which is the conversion's working block at Unlock.
#include "support.h"

#include <dsound.h>

namespace {

class SoundMemoryTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_EQ(DirectSoundCreate(NULL, &directSound, NULL), DS_OK);
    }
    void TearDown() override {
        for (LPDIRECTSOUNDBUFFER buffer : buffers)
            buffer->Release();
        if (directSound)
            directSound->Release();
        GameTest::TearDown();
    }

    HRESULT Create(int channels, DWORD bytes) {
        WAVEFORMATEX format = {};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = static_cast<WORD>(channels);
        format.nSamplesPerSec = 22050; // the output rate: no resampling
        format.wBitsPerSample = 16;
        format.nBlockAlign = static_cast<WORD>(2 * channels);
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof(DSBUFFERDESC);
        desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &format;
        LPDIRECTSOUNDBUFFER buffer = NULL;
        HRESULT result = directSound->CreateSoundBuffer(&desc, &buffer, NULL);
        if (buffer != NULL)
            buffers.push_back(buffer);
        return result;
    }

    LPDIRECTSOUND directSound = NULL;
    std::vector<LPDIRECTSOUNDBUFFER> buffers;
};

TEST_F(SoundMemoryTest, TheConversionsWorkingBlockCountsAgainstTheLimit) {
    // 16-bit mono becomes stereo through 32-bit floats: a working block four
    // times the bytes. 60 MB (what a 4 KB file's size field can claim) then
    // needs 300 MB at Unlock although it keeps only 180 MB.
    EXPECT_EQ(Create(1, 60000000), DSERR_OUTOFMEMORY);
    EXPECT_TRUE(buffers.empty());
    // Half of it fits, and so do 60 MB already in the output format.
    EXPECT_EQ(Create(1, 30000000), DS_OK);
    EXPECT_EQ(Create(2, 60000000), DS_OK);
}

} // namespace
