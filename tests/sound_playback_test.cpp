// Playing the sounds: the voice groups and their first-idle-voice rule,
// direct plays of a sound still running, and the background loop.
#include "sound_support.h"

namespace {

using SoundPlaybackTest = SoundGameTest;

TEST_F(SoundPlaybackTest, NineShotsWhileEightPlayUseBuffers3To10AndTheNinthIsSilent) {
    WriteAllSounds(22050); // one second each
    StartUp();

    for (int shot = 0; shot < 9; shot++) {
        SCOPED_TRACE(testing::Message() << "shot " << shot + 1);
        int played = 0;
        PlayFirstIdleVoice(shotGroup, 8, -1000, &played);
        EXPECT_EQ(played, shot < 8 ? 1 : 0);
        for (int voice = 3; voice <= 10; voice++)
            EXPECT_EQ(Status(voice), voice - 3 <= shot ? DSBSTATUS_PLAYING : 0u) << voice;
        device.advance(30);
    }
    EXPECT_EQ(soundStatus, DSBSTATUS_PLAYING);
    for (int other : {0, 1, 2, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        EXPECT_EQ(Status(other), 0u) << other;
}

TEST_F(SoundPlaybackTest, AShotAfterBuffer3EndedUsesBuffer3Again) {
    WriteAllSounds(22050);
    wav::Write("sound3.wav", wav::Constant(221, 10000)); // 10 ms
    StartUp();

    for (int shot = 0; shot < 8; shot++) {
        int played = 0;
        PlayFirstIdleVoice(shotGroup, 8, -1000, &played);
        ASSERT_EQ(played, 1);
    }
    device.advance(20);
    EXPECT_EQ(Status(3), 0u);
    for (int voice = 4; voice <= 10; voice++)
        EXPECT_EQ(Status(voice), DSBSTATUS_PLAYING) << voice;

    int played = 0;
    PlayFirstIdleVoice(shotGroup, 8, -1000, &played);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(soundStatus, 0u);
    EXPECT_EQ(Status(3), DSBSTATUS_PLAYING);
}

TEST_F(SoundPlaybackTest, OneTrialPlaysOneVoiceAtTheVolumeOfItsFirstCaller) {
    WriteAllSounds(22050);
    StartUp();

    // Two soldiers hit by one shot: back row (-1200), then middle row (-800).
    int played = 0;
    PlayFirstIdleVoice(hitGroup, 5, -1200, &played);
    PlayFirstIdleVoice(hitGroup, 5, -800, &played);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(Status(11), DSBSTATUS_PLAYING);
    EXPECT_EQ(Status(12), 0u);

    // Only that voice is heard, at -1200: 10000 x 10^(-0.6).
    size_t start = FramesHeard();
    device.advance(10);
    for (size_t frame = start; frame < FramesHeard(); ++frame)
        ASSERT_NEAR(Left(frame), 2512, 3) << frame;

    // With all five busy a trial plays nothing and leaves its flag clear,
    // so the next hit of the same shot tries the whole group again.
    for (int hit = 0; hit < 4; hit++) {
        int next = 0;
        PlayFirstIdleVoice(hitGroup, 5, -400, &next);
        EXPECT_EQ(next, 1);
    }
    int busy = 0;
    PlayFirstIdleVoice(hitGroup, 5, -400, &busy);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(soundStatus, DSBSTATUS_PLAYING);
}

TEST_F(SoundPlaybackTest, ADirectPlayOfASoundStillRunningDoesNotRestartIt) {
    WriteAllSounds(22050);
    // The meerkat-hit sound rises steadily for half a second.
    std::vector<int16_t> ramp;
    for (int i = 0; i < 11025; i++)
        ramp.push_back(static_cast<int16_t>(i + 1));
    wav::Write("sound2.wav", wav::File(wav::Format{}, wav::Pcm16(ramp)));
    StartUp();

    size_t start = FramesHeard();
    xxxDSound_Play(soundBuffers[soundMeerkatHit], 0, -300);
    device.advance(100);
    xxxDSound_Play(soundBuffers[soundMeerkatHit], 0, -300); // a second meerkat hit
    device.advance(200);
    EXPECT_EQ(Status(2), DSBSTATUS_PLAYING);
    // A restart would drop back to the start of the ramp.
    for (size_t frame = start + 1; frame < FramesHeard(); ++frame)
        ASSERT_GE(Left(frame), Left(frame - 1)) << frame - start;

    // Played again after its end, it starts from the beginning.
    device.advance(300);
    EXPECT_EQ(Status(2), 0u);
    size_t again = FramesHeard();
    xxxDSound_Play(soundBuffers[soundMeerkatHit], 0, -300);
    device.advance(10);
    EXPECT_LE(Left(again), 2);
    EXPECT_GT(Left(again + 200), Left(again));
}

TEST_F(SoundPlaybackTest, TheBackgroundLoopStartsInTheFirstPlayFrameAndIsNeverRestarted) {
    WriteAllSounds(100);
    // One click every 100 ms: restarts would show as clicks out of step.
    std::vector<int16_t> click(2205, 0);
    click[0] = 30000;
    wav::Write("sound1.wav", wav::File(wav::Format{}, wav::Pcm16(click)));
    menuActive = 0;
    gameRunning = 1;
    device.onPresent = [&](int frame) {
        if (frame == 1) {
            EXPECT_EQ(Status(1), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
        }
        if (frame == 25)
            standin::HeadlessDevice::stop();
    };

    ASSERT_FALSE(RunWinMain().has_value());

    EXPECT_EQ(Status(1), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    std::vector<size_t> clicks;
    for (size_t frame = 0; frame < FramesHeard(); ++frame)
        if (Left(frame) != 0)
            clicks.push_back(frame);
    ASSERT_GE(clicks.size(), 7u);
    for (size_t i = 1; i < clicks.size(); ++i)
        EXPECT_EQ(clicks[i] - clicks[i - 1], 2205u) << i;
    // At -2500: 30000 x 10^(-1.25).
    EXPECT_NEAR(Left(clicks[0]), 1687, 2);

    // Switched off, it stops.
    xxxDSound_Loop(soundBuffers[soundBackground], 0, -2500, 0);
    EXPECT_EQ(Status(1), 0u);
}

} // namespace
