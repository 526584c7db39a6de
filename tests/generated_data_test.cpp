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
    for (int i = 0; i < soundCount; ++i)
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

} // namespace
