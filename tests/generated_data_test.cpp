// The pictures and sounds the build generates are the ones the game's own
// loaders accept: every picture at the size of the rectangle it is drawn
// into, every sound loaded without a message.
#include "screen_support.h"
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

TEST_F(GeneratedDataTest, EveryPictureLoadsAtTheSizeItIsDrawnAt) {
    LoadImages();
    for (const screens::CataloguePicture& picture : screens::Catalogue()) {
        ASSERT_NE(*picture.surface, nullptr) << picture.file;
        standin::SurfacePixels pixels = standin::PixelsOf(*picture.surface);
        EXPECT_EQ(pixels.width, picture.width) << picture.file;
        EXPECT_EQ(pixels.height, picture.height) << picture.file;
    }
    ReleaseImages();
}

TEST_F(GameTest, AWindowInTheBackgroundReadsNoInputUntilItIsBackInFront) {
    ASSERT_EQ(InitWindow(GetModuleHandleA(NULL), SW_SHOW), 1);
    ASSERT_EQ(InitDirectX(hwnd), 1);
    device.keyDown(DIK_LEFT);
    device.setButton(true);
    device.moveMouse(4, 4);
    PollInput();
    EXPECT_EQ(mouseState.lX, 4);

    // Going to the background lets go of everything; the reads that fail
    // leave no key, button or motion behind.
    device.setFocus(false);
    device.moveMouse(5, 7);
    PollInput();
    PollInput();
    EXPECT_EQ(keyboardState[DIK_LEFT], 0);
    EXPECT_EQ(mouseState.lX, 0);
    EXPECT_EQ(mouseState.lY, 0);
    EXPECT_EQ(mouseState.rgbButtons[0], 0);

    // Back in front, the devices are acquired again at the first poll and
    // deliver from the next.
    device.setFocus(true);
    device.keyDown(DIK_LEFT);
    PollInput();
    EXPECT_EQ(keyboardState[DIK_LEFT], 0);
    EXPECT_EQ(mouseState.lX, 0);
    device.keyDown(DIK_LEFT);
    device.setButton(true);
    device.moveMouse(3, -2);
    PollInput();
    EXPECT_EQ(keyboardState[DIK_LEFT], 0x80);
    EXPECT_EQ(mouseState.lX, 3);
    EXPECT_EQ(mouseState.lY, -2);
    EXPECT_EQ(mouseState.rgbButtons[0], 0x80);
}

} // namespace
