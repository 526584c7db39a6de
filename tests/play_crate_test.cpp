// The supply crate: its fall and rest, the parachute on top of it, and what
// a hit does.
#include "play_support.h"

using PlayCrateTest = PlayTest;

TEST_F(PlayCrateTest, TheCrateSinksOntoTheGroundAndRests) {
    InstallTestPictures();
    Frame();
    crateY = 598;
    for (int frame = 0; frame < 3; frame++) {
        std::vector<standin::BlitRecord> trace = TracedDrawFrame();
        EXPECT_EQ(crateY, 600.0f);
        EXPECT_EQ(parachuteY, 500.0f);
        EXPECT_EQ(BlitsOf(trace, "Kiste").at(0), (RECT{1200, 600, 1300, 678}));
        EXPECT_EQ(BlitsOf(trace, "Fallschirm").at(0), (RECT{1200, 500, 1300, 600}));
    }
}

TEST_F(PlayCrateTest, AHitGivesElevenShotsAndSendsANewCrateDown) {
    InstallTestPictures();
    scrollX = -10;
    crateWorldX = 515; // on screen at x 500
    Frame();
    Press();
    crateY = 600;
    ammo = 95;
    FireAt(550, 640);

    // 94 left after the shot, 11 more: held back to 99 by the counter.
    EXPECT_EQ(ammo, 105);
    EXPECT_EQ(crateY, -78.0f);
    EXPECT_GE(crateWorldX, 0);
    EXPECT_LT(crateWorldX, 4000);

    std::vector<standin::BlitRecord> trace = TracedDrawFrame();
    EXPECT_EQ(ammo, 99);
    EXPECT_EQ(BlitsOf(trace, "NeunS").size(), 2u);

    // The new crate has already taken its first fall step, and the parachute
    // hangs over it.
    int x = crateWorldX - 15;
    EXPECT_EQ(BlitsOf(trace, "Kiste").at(0), (RECT{x, -76, x + 100, 2}));
    EXPECT_EQ(BlitsOf(trace, "Fallschirm").at(0), (RECT{x, -176, x + 100, -76}));
}
