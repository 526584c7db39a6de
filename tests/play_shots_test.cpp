// What a shot hits and scores: the hit boxes at their edges, shots that lie
// in several boxes, and soldiers hit again while down.
#include "play_support.h"

#include <algorithm>
#include <cmath>
#include <functional>

using PlayShotsTest = PlayTest;

namespace {

// A target's hit box (all edges inclusive), the pan and meerkat height at
// which it is probed, and how a hit shows.
struct HitBox {
    const char* target;
    float scroll;
    int meerkatY; // for the meerkat boxes
    int left, right, top, bottom;
    std::function<bool()> wasHit;
};

} // namespace

TEST_F(PlayShotsTest, HitBoxesIncludeTheirEdges) {
    const HitBox boxes[] = {
        {"back soldier 0", 0, 605, 320, 358, 107, 222, [] { return score == 20; }},
        {"middle soldier 0", 0, 605, 200, 251, 160, 313, [] { return score == 10; }},
        // The front row is hit from row 406, three rows above its picture.
        {"front soldier 0", 0, 605, 100, 164, 406, 600, [] { return score == 5; }},
        {"meerkat 0", 0, 561, 530, 565, 563, 601, [] { return meerkatStep[0] == 0; }},
        {"meerkat 1", -1000, 600, 90, 125, 602, 650, [] { return meerkatStep[1] == 0; }},
        {"meerkat 2", -1500, 500, 480, 515, 502, 525, [] { return meerkatStep[2] == 0; }},
        {"crate", 0, 605, 500, 600, 600, 678, [] { return crateY == -78.0f; }},
    };
    for (const HitBox& box : boxes) {
        scrollX = box.scroll;
        crateWorldX = 500;
        DrawScene();
        int midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
        struct Probe {
            int x, y;
            bool hits;
        };
        const Probe probes[] = {
            {box.left, midY, true},     {box.right, midY, true},       {midX, box.top, true},
            {midX, box.bottom, true},   {box.left - 1, midY, false},   {box.right + 1, midY, false},
            {midX, box.top - 1, false}, {midX, box.bottom + 1, false},
        };
        for (const Probe& probe : probes) {
            score = 0;
            ResetTargetTables();
            for (int k = 0; k < 3; k++) {
                meerkatY[k] = box.meerkatY;
                meerkatStep[k] = 2;
            }
            crateY = 600;
            device.setButton(true);
            Input();
            FireAt(probe.x, probe.y);
            EXPECT_EQ(box.wasHit(), probe.hits)
                << box.target << " at (" << probe.x << ", " << probe.y << ")";
        }
    }
}

TEST_F(PlayShotsTest, AShotScoresForEveryBoxItLiesIn) {
    Frame();
    Press();
    FireAt(545, 200); // back soldier 1 (510 to 548) and middle soldier 1 (540 to 591)
    EXPECT_EQ(score, 30);
    EXPECT_EQ(backRowAlive[1], 0);
    EXPECT_EQ(middleRowAlive[1], 0);
    EXPECT_EQ(backRowAlive[0] + backRowAlive[2] + middleRowAlive[0] + middleRowAlive[2], 4);
}

// Wherever the pan shows meerkat 2, its box lies inside front soldier 5's.
TEST_F(PlayShotsTest, MeerkatTwoAlwaysLiesInsideFrontSoldierFive) {
    for (float scroll : {-1180.0f, -1500.0f, -1830.0f}) {
        for (BYTE soldierStands : {1, 0}) {
            scrollX = scroll;
            meerkatY[2] = 501;
            meerkatStep[2] = 2;
            meerkatDeathTimer[2] = 0;
            score = 0;
            Press();
            frontRowAlive[5] = soldierStands;
            FireAt(meerkatX[2] + 17, 520);
            EXPECT_EQ(score, 5) << scroll;
            EXPECT_EQ(frontRowAlive[5], 0);
            EXPECT_EQ(meerkatStep[2], 0);
            DrawFrame();
            EXPECT_EQ(score, 15) << scroll; // the meerkat's 10 at the end of the frame
        }
    }
}

TEST_F(PlayShotsTest, ASoldierWhoIsDownScoresAgain) {
    Frame();
    for (int shot = 0; shot < 2; shot++) {
        Press();
        FireAt(330, 150);
        DrawFrame();
    }
    EXPECT_EQ(score, 40);
    EXPECT_EQ(backRowAlive[0], 0);
}

// Before the first frame is laid out every soldier of a row stands at x 0, so
// a shot there hits all of them at once.
TEST_F(PlayShotsTest, BeforeTheFirstLayoutARowSharesOneBox) {
    device.setButton(true);
    Input();
    FireAt(10, 500);
    EXPECT_EQ(score, 7 * 5);
}

// The hit voices, as the player hears them: buffers 11 to 15 hold a steady
// level, so the output level after a shot tells which volume the voice got.
class PlayHitVoiceTest : public PlayTest {
  protected:
    static constexpr int16_t kLevel = 16000;

    void SetUp() override {
        PlayTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(DirectSoundCreate(NULL, &sound, NULL), DS_OK);
        sound->SetCooperativeLevel(hwnd, DSSCL_NORMAL);
        for (int i : hitGroup)
            soundBuffers[i] = SteadyBuffer();
    }
    void TearDown() override {
        for (int i : hitGroup)
            if (soundBuffers[i]) {
                soundBuffers[i]->Release();
                soundBuffers[i] = NULL;
            }
        if (sound)
            sound->Release();
        PlayTest::TearDown();
    }

    // Two seconds of one level, mono, 16 bits.
    LPDIRECTSOUNDBUFFER SteadyBuffer() {
        WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags =
            DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = 2 * 44100;
        desc.lpwfxFormat = &format;
        LPDIRECTSOUNDBUFFER buffer = NULL;
        EXPECT_EQ(sound->CreateSoundBuffer(&desc, &buffer, NULL), DS_OK);
        LPVOID data = NULL;
        DWORD bytes = 0;
        buffer->Lock(0, desc.dwBufferBytes, &data, &bytes, NULL, NULL, 0);
        std::fill((int16_t*)data, (int16_t*)data + bytes / 2, kLevel);
        buffer->Unlock(data, bytes, NULL, 0);
        return buffer;
    }

    std::vector<int> PlayingHitVoices() {
        std::vector<int> playing;
        for (int i : hitGroup) {
            DWORD status = 0;
            soundBuffers[i]->GetStatus(&status);
            if (status & DSBSTATUS_PLAYING)
                playing.push_back(i);
        }
        return playing;
    }

    // The level of the output a moment later (left channel).
    int OutputLevel() {
        device.advance(50);
        return device.audio().empty() ? 0 : device.audio()[device.audio().size() - 2];
    }

    LPDIRECTSOUND sound = NULL;
};

TEST_F(PlayHitVoiceTest, OneShotStartsOneVoiceAtTheVolumeOfTheFirstRowHit) {
    struct Case {
        const char* what;
        int x, y;
        double volume;
    };
    const Case cases[] = {
        {"back row", 330, 150, -1200},
        {"middle row", 220, 250, -800},
        {"front row", 120, 500, -400},
        {"back and middle row at once", 545, 200, -1200},
    };
    Frame();
    for (const Case& c : cases) {
        for (int i : hitGroup)
            soundBuffers[i]->Stop();
        Press();
        FireAt(c.x, c.y);
        EXPECT_EQ(PlayingHitVoices(), std::vector<int>{11}) << c.what;
        EXPECT_NEAR(OutputLevel(), kLevel * std::pow(10.0, c.volume / 2000), 3) << c.what;
    }
}

TEST_F(PlayHitVoiceTest, WithEveryHitVoiceBusyASoldierStillFalls) {
    for (int i : hitGroup) {
        soundBuffers[i]->SetVolume(-3000); // about 506 each
        soundBuffers[i]->Play(0, 0, 0);
    }
    int before = OutputLevel();
    Frame();
    Press();
    FireAt(545, 200);
    EXPECT_EQ(score, 30);
    EXPECT_EQ(backRowAlive[1], 0);
    EXPECT_EQ(middleRowAlive[1], 0);
    // No voice was started again or changed.
    EXPECT_EQ(OutputLevel(), before);
}
