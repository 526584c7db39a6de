// The parallax layout, the soldier rows and the backdrop: where every element
// lands at a given pan, which soldiers stand, and every blit of a frame.
#include "play_support.h"

#include <sstream>

using PlayLayoutTest = PlayTest;

namespace {

struct PlacedBlit {
    float scroll;
    const char* picture;
    int index; // the n-th blit of that picture in the frame
    RECT rect;
};

// The first frame at each pan (the meerkats have taken their first step).
const PlacedBlit kPlacedBlits[] = {
    {0, "Himmel", 0, {0, 0, 600, 468}},
    {0, "Himmel", 4, {2400, 0, 3000, 468}},
    {0, "SoldatBlauHinten", 0, {320, 107, 358, 222}},
    {0, "SoldatBlauHinten", 15, {3170, 107, 3208, 222}},
    {0, "SoldatBlauMitte", 0, {200, 160, 251, 313}},
    {0, "SoldatBlauMitte", 10, {3600, 160, 3651, 313}},
    {0, "SoldatBlauVorne", 0, {100, 409, 164, 600}},
    {0, "SoldatBlauVorne", 6, {3250, 409, 3314, 600}},
    {0, "MauerLinks", 0, {45, 202, 247, 550}},
    {0, "MauerRechts", 0, {3330, 202, 3532, 550}},
    {0, "Turmmauer", 0, {0, 300, 140, 550}},
    {0, "Turmspitze", 0, {0, 200, 140, 300}},
    {0, "TurmmauerKlein", 1, {3270, 200, 3359, 360}},
    {0, "Tor", 0, {1800, 300, 2150, 550}},
    {0, "Erdmaennchen", 0, {530, 603, 580, 689}},
    {0, "Felsen", 2, {2700, 520, 2835, 613}},
    {0, "Kiste", 0, {1200, 2, 1300, 80}},
    {0, "Fallschirm", 0, {1200, -98, 1300, 2}},
    {-10, "Himmel", 0, {-10, 0, 590, 468}},
    {-10, "Gras", 0, {-15, 468, 585, 768}},
    {-10, "MauerKlein", 0, {202, 200, 234, 360}},
    {-10, "Mauer", 0, {125, 300, 175, 550}},
    {-10, "ZinneKlein", 0, {227, 172, 259, 204}},
    {-10, "Zinne", 0, {125, 250, 175, 300}},
    {-1970, "Himmel", 0, {-1970, 0, -1370, 468}},
    {-1970, "Himmel", 3, {-170, 0, 430, 468}},
    {-1970, "Himmel", 4, {430, 0, 1030, 468}},
    {-1970, "Gras", 0, {-2955, 468, -2355, 768}},
    {-1970, "Gras", 6, {645, 468, 1245, 768}},
    {-1970, "SoldatBlauHinten", 0, {-2241, 107, -2203, 222}},
    {-1970, "SoldatBlauVorne", 6, {295, 409, 359, 600}},
    {-1970, "Tor", 0, {-1155, 300, -805, 550}},
    {-1970, "MauerRechts", 0, {769, 202, 971, 550}},
    {-1970, "Turmmauer", 3, {885, 300, 1025, 550}},
    {-1970, "Zinne", 36, {785, 250, 835, 300}},
    {-1970, "Mauer", 79, {1135, 300, 1185, 550}},
    {-1970, "Erdmaennchen", 0, {-2425, 603, -2375, 689}},
    {-1970, "Erdmaennchen", 1, {-1365, 650, -1315, 736}},
    {-1970, "Erdmaennchen", 2, {-225, 523, -175, 609}},
    {-1970, "Kiste", 0, {-1755, 2, -1655, 80}},
};

} // namespace

TEST_F(PlayLayoutTest, ElementsLandWhereTheirLayerPutsThemAtEachPan) {
    InstallTestPictures();
    for (float scroll : {0.0f, -10.0f, -1970.0f}) {
        scrollX = scroll;
        // Every pan starts from the game's first frame.
        meerkatY[0] = 605, meerkatY[1] = 652, meerkatY[2] = 525;
        meerkatStep[0] = meerkatStep[1] = meerkatStep[2] = 2;
        crateY = 0;
        std::vector<standin::BlitRecord> trace = TracedDrawFrame();
        for (const PlacedBlit& placed : kPlacedBlits) {
            if (placed.scroll != scroll)
                continue;
            std::vector<RECT> rects = BlitsOf(trace, placed.picture);
            ASSERT_LT(placed.index, (int)rects.size()) << placed.picture;
            EXPECT_EQ(rects[placed.index], placed.rect)
                << placed.picture << " #" << placed.index << " at scrollX " << scroll;
        }
    }
    // The positions the shot test reads stay as the frame showed them.
    EXPECT_EQ(meerkatX[0], -2425);
    EXPECT_EQ(meerkatX[2], -225);
    EXPECT_EQ(backRowX[0], -2241.0f);
    EXPECT_EQ(frontRowX[6], 295.0f);
    EXPECT_EQ(crateX, -1755.0f);
}

// The complete blit list of one frame: 289 backdrop blits with a soldier per
// standing soldier among them, then the foreground. At pan 0 one back-row
// soldier is down and a hole is in the ground; at -1970 every soldier stands.
// The stored lists are written by running with KASTELLON_UPDATE_EXPECTED=1.
TEST_F(PlayLayoutTest, AFrameIssuesTheStoredBlitsInOrder) {
    InstallTestPictures();
    struct Case {
        float scroll;
        const char* file;
        size_t soldiers;
    };
    for (Case c : {Case{0.0f, "play_blits_scroll0.txt", 33},
                   Case{-1970.0f, "play_blits_scroll-1970.txt", 34}}) {
        scrollX = c.scroll;
        ResetTargetTables();
        Frame();
        if (c.scroll == 0) {
            Press();
            FireAt(520, 150); // back soldier 1, too high for a hole
            DrawFrame();
            Press();
            FireAt(700, 400); // a hole, and no target
        }
        std::vector<standin::BlitRecord> trace = TracedDrawFrame();
        std::ostringstream list;
        for (const standin::BlitRecord& blit : trace) {
            EXPECT_EQ(blit.target, backBuffer);
            list << DescribeBlit(blit) << '\n';
        }
        size_t holes = c.scroll == 0 ? 1 : 0;
        EXPECT_EQ(trace.size(), 289 + c.soldiers + holes + 3 + 3 + 2 + 2 + 2 + 4);
        CompareWithStored(c.file, list.str());
    }
}

TEST_F(PlayLayoutTest, ADownSoldierStandsAgainOnlyOnceWellOffScreen) {
    struct Case {
        float scroll;
        BYTE* alive;
        float* x;
        float expectedX;
        BYTE standsAgain;
    };
    // Pans outside the multiples of 10 reach the x values next to the limits.
    const Case cases[] = {
        {-200, &middleRowAlive[0], &middleRowX[0], -100, 0},
        {-654, &middleRowAlive[2], &middleRowX[2], -101, 1},
        {-584, &middleRowAlive[5], &middleRowX[5], 1024, 0},
        {-130, &middleRowAlive[3], &middleRowX[3], 1025, 1},
        {-1200, &backRowAlive[6], &backRowX[6], -100, 0},
        {0, &frontRowAlive[2], &frontRowX[2], 1150, 1},
    };
    for (const Case& c : cases) {
        scrollX = c.scroll;
        *c.alive = 0;
        DrawScene();
        EXPECT_EQ(*c.x, c.expectedX) << "scrollX " << c.scroll;
        EXPECT_EQ(*c.alive, c.standsAgain) << "x " << c.expectedX;
        *c.alive = 1;
    }
}

TEST_F(PlayLayoutTest, TheScreenIsFullyPaintedAtEveryPan) {
    InstallTestPictures();
    DDBLTFX fill = {};
    fill.dwSize = sizeof(fill);
    fill.dwFillColor = kUnpainted;
    for (int scroll = 0; scroll >= -1970; scroll -= 10) {
        backBuffer->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
        scrollX = (float)scroll;
        DrawScene();
        standin::SurfacePixels pixels = standin::PixelsOf(backBuffer);
        int unpainted = 0;
        for (int y = 0; y < pixels.height; y++)
            for (int x = 0; x < pixels.width; x++)
                unpainted += pixels.at(x, y) == kUnpainted;
        ASSERT_EQ(unpainted, 0) << "scrollX " << scroll;
    }
}

TEST_F(PlayLayoutTest, APictureThatFailedToLoadIsPassedOver) {
    InstallTestPictures();
    imgHimmel->Release();
    imgHimmel = NULL;
    imgKiste->Release();
    imgKiste = NULL;
    DDBLTFX fill = {};
    fill.dwSize = sizeof(fill);
    fill.dwFillColor = kUnpainted;
    backBuffer->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fill);

    Frame();

    // The sky's corner keeps what was there; the grass below is drawn, and
    // the crate falls although it is not shown.
    standin::SurfacePixels pixels = standin::PixelsOf(backBuffer);
    EXPECT_EQ(pixels.at(2, 2), kUnpainted);
    EXPECT_NE(pixels.at(2, 700), kUnpainted);
    EXPECT_EQ(crateY, 2.0f);
}
