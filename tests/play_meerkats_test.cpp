// The meerkats: bobbing between their limits, the hit, the 30-frame death
// display and what a second hit during it does.
#include "play_support.h"

#include <string>

using PlayMeerkatsTest = PlayTest;

namespace {

// The picture meerkat 0 was drawn with in a frame ("Erdmaennchen" or
// "ErdmaennchenTod"): the foreground draws the meerkats 0, 1, 2 in order.
std::string MeerkatZeroPicture(const std::vector<standin::BlitRecord>& trace) {
    for (const standin::BlitRecord& blit : trace)
        if (blit.sourceName.rfind("Erdmaennchen", 0) == 0)
            return blit.sourceName;
    return "";
}

} // namespace

TEST_F(PlayMeerkatsTest, TheFirstFrameTurnsEveryMeerkatUp) {
    Frame();
    EXPECT_EQ(meerkatY[0], 603);
    EXPECT_EQ(meerkatY[1], 650);
    EXPECT_EQ(meerkatY[2], 523);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(meerkatStep[k], -2);
}

TEST_F(PlayMeerkatsTest, AHitMeerkatShowsDeadForThirtyFramesAndBobsOn) {
    InstallTestPictures();
    Frame();
    Press();
    meerkatY[0] = 561;
    meerkatStep[0] = -2;
    FireAt(540, 580);
    ASSERT_EQ(meerkatStep[0], 0);

    // Frame K, the frame of the hit, still shows it alive and scores it.
    std::vector<standin::BlitRecord> trace = TracedDrawFrame();
    EXPECT_EQ(meerkatY[0], 561);
    EXPECT_EQ(MeerkatZeroPicture(trace), "Erdmaennchen");
    EXPECT_EQ(score, 10);
    EXPECT_EQ(meerkatDeathTimer[0], 30);

    for (int n = 1; n <= 33; n++) {
        // Still in K + 1; then sinking to the lower limit, shaking there
        // between 603 and 605, and bobbing on once the display is over.
        int expectedY = n == 1    ? 561
                        : n <= 23 ? 561 + 2 * (n - 1)
                        : n <= 31 ? (n % 2 ? 605 : 603)
                                  : 605 - 2 * (n - 31);
        const char* expectedPicture = n <= 30 ? "ErdmaennchenTod" : "Erdmaennchen";
        PollInput();
        HandlePlayInput();
        trace = TracedDrawFrame();
        EXPECT_EQ(meerkatY[0], expectedY) << "frame K + " << n;
        EXPECT_EQ(MeerkatZeroPicture(trace), expectedPicture) << "frame K + " << n;
    }
    EXPECT_EQ(meerkatDeathTimer[0], 0);
    EXPECT_EQ(score, 10);
}

TEST_F(PlayMeerkatsTest, AHitDuringTheDisplayScoresNothing) {
    Frame();
    Press();
    meerkatY[0] = 561;
    FireAt(540, 580); // frame K
    DrawFrame();
    ASSERT_EQ(score, 10);

    // Frames K + 1 and K + 2: hit again while shown dead. It skips a step
    // and is heard, but neither scores nor restarts its display.
    Press();
    meerkatY[0] = 561;
    FireAt(540, 580);
    EXPECT_EQ(meerkatStep[0], 0);
    DrawFrame();
    EXPECT_EQ(meerkatY[0], 561);
    EXPECT_EQ(meerkatDeathTimer[0], 28);
    EXPECT_EQ(score, 10);

    // Run on to frame K + 28, press in K + 29 and hit in K + 30, the last
    // dead frame.
    for (int frame = 3; frame <= 28; frame++)
        Frame();
    Press();
    meerkatY[0] = 561;
    FireAt(540, 580);
    DrawFrame();
    EXPECT_EQ(meerkatDeathTimer[0], 0);
    EXPECT_EQ(score, 10);

    // Alive again: a hit scores.
    Press();
    meerkatY[0] = 561;
    FireAt(540, 580);
    DrawFrame();
    EXPECT_EQ(score, 20);
    EXPECT_EQ(meerkatDeathTimer[0], 30);
}

TEST_F(PlayMeerkatsTest, AMeerkatHitAtALimitDoesNotMove) {
    struct Case {
        int k;
        float scroll;
        int y; // its upper limit, where it would turn
    };
    for (Case c : {Case{0, 0, 529}, Case{1, -1000, 576}, Case{2, -1500, 445}}) {
        scrollX = c.scroll;
        meerkatDeathTimer[c.k] = 0;
        Press();
        meerkatY[c.k] = c.y;
        meerkatStep[c.k] = -2;
        FireAt(meerkatX[c.k] + 10, c.y + 10);
        DrawFrame();
        EXPECT_EQ(meerkatY[c.k], c.y) << "meerkat " << c.k;
        EXPECT_EQ(meerkatDeathTimer[c.k], 30) << "meerkat " << c.k;
    }
}
