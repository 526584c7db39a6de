// The pictures and sounds the build generates are the ones the game's own
// loaders accept: every picture at the size of the rectangle it is drawn
// into, every sound loaded without a message.
#include "support.h"

#include "platform/platform.h"
#include "shell/shell.h"
#include "sound/sound.h"

#include <standin/surface_access.h>

#include <unistd.h>

namespace {

class GeneratedDataTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        if (chdir(KASTELLON_RUN_DIR) != 0 || access("Bilder", F_OK) != 0)
            GTEST_SKIP() << "no generated data in " << KASTELLON_RUN_DIR;
        ASSERT_EQ(InitWindow(GetModuleHandleA(NULL), SW_SHOW), 1);
        ASSERT_EQ(InitDirectX(hwnd), 1);
    }
};

TEST_F(GeneratedDataTest, EverySoundLoadsWithoutAMessage) {
    EXPECT_EQ(xxxDSound_Init(hwnd), 1);
    EXPECT_TRUE(device.messageBoxes().empty());
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(soundBuffers[i], nullptr) << "sound" << i << ".wav";
    xxxDSound_Release();
}

struct Size {
    LPDIRECTDRAWSURFACE* surface;
    int width, height;
};

TEST_F(GeneratedDataTest, EveryPictureLoadsAtTheSizeItIsDrawnAt) {
    LoadImages();
    const Size sizes[] = {
        {&imgHimmel, 600, 468},
        {&imgGras, 600, 300},
        {&imgMauer, 50, 250},
        {&imgMauerKlein, 32, 160},
        {&imgTor, 350, 250},
        {&imgMauerLinks, 202, 348},
        {&imgMauerRechts, 202, 348},
        {&imgTurmmauer, 140, 250},
        {&imgTurmmauerKlein, 89, 160},
        {&imgZinne, 50, 50},
        {&imgZinneKlein, 32, 32},
        {&imgTurmspitze, 140, 100},
        {&imgTurmspitzeKlein, 90, 64},
        {&imgGewehr, 400, 103},
        {&imgFadenkreuz, 51, 51},
        {&imgSchussloch, 7, 7},
        {&imgFelsen, 135, 93},
        {&imgErdmaennchen, 50, 86},
        {&imgErdmaennchenTod, 50, 86},
        {&imgKiste, 100, 78},
        {&imgFallschirm, 100, 100},
        {&imgSoldatBlauVorne, 64, 191},
        {&imgSoldatBlauMitte, 51, 153},
        {&imgSoldatBlauHinten, 38, 115},
        {&imgHauptbild, 1024, 768},
        {&imgAnleitung, 1024, 768},
        {&imgKnopf1, 295, 79},
        {&imgKnopf2, 295, 79},
        {&imgKnopf3, 295, 79},
        {&imgKnopf4, 171, 56},
        {&imgCredits, 1024, 768},
    };
    for (const Size& size : sizes) {
        standin::SurfacePixels pixels = standin::PixelsOf(*size.surface);
        ASSERT_NE(*size.surface, nullptr);
        EXPECT_EQ(pixels.width, size.width) << standin::SurfaceName(*size.surface);
        EXPECT_EQ(pixels.height, size.height) << standin::SurfaceName(*size.surface);
    }
    for (int digit = 0; digit < 10; ++digit) {
        EXPECT_EQ(standin::PixelsOf(imgZahlen[digit]).width, 60);
        EXPECT_EQ(standin::PixelsOf(imgZahlen[digit]).height, 75);
        EXPECT_EQ(standin::PixelsOf(imgSchusszahlen[digit]).width, 50);
        EXPECT_EQ(standin::PixelsOf(imgSchusszahlen[digit]).height, 40);
    }
    ReleaseImages();
}

TEST_F(GameTest, AWindowInTheBackgroundReadsNoInputUntilItIsBackInFront) {
    ASSERT_EQ(InitWindow(GetModuleHandleA(NULL), SW_SHOW), 1);
    ASSERT_EQ(InitDirectX(hwnd), 1);
    device.keyDown(DIK_LEFT);
    device.setButton(true);

    device.setFocus(false);
    device.moveMouse(5, 7);
    PollInput();
    EXPECT_EQ(keyboardState[DIK_LEFT], 0);
    EXPECT_EQ(mouseState.lX, 0);
    EXPECT_EQ(mouseState.lY, 0);
    EXPECT_EQ(mouseState.rgbButtons[0], 0);

    device.setFocus(true);
    device.moveMouse(3, -2);
    PollInput();
    EXPECT_EQ(keyboardState[DIK_LEFT], 0x80);
    EXPECT_EQ(mouseState.lX, 3); // motion made in the background is dropped
    EXPECT_EQ(mouseState.lY, -2);
    EXPECT_EQ(mouseState.rgbButtons[0], 0x80);
}

} // namespace
