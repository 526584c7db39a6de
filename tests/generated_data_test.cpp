// The pictures and sounds the build generates are the ones the game's own
// loaders accept: every picture at the size of the rectangle it is drawn
// into, every sound loaded without a message.
#include "screen_support.h"
#include "support.h"

#include "platform/platform.h"
#include "render/render.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "standin/settings/settings.h"
#include "state/game_state.h"

#include <standin/surface_access.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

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

// The player's high-contrast crosshair is handed to the game for the
// crosshair's own file: a play frame differs from the normal one only in
// the crosshair's rectangle, and there it shows the other picture.
TEST_F(GeneratedDataTest, TheHighContrastCrosshairIsDrawnWhereTheNormalOneWas) {
    std::vector<uint16_t> frames[2];
    for (int choice = 0; choice < 2; ++choice) {
        standin::Settings settings;
        settings.highContrastCrosshair = choice == 1;
        standin::ApplyPictureChoices(settings);
        LoadImages();
        InitColorKeys();
        std::srand(7);
        NewGame();
        DrawScene();
        DrawForeground();
        const standin::SurfacePixels pixels = standin::PixelsOf(backBuffer);
        for (int y = 0; y < pixels.height; ++y)
            frames[choice].insert(frames[choice].end(), pixels.pixels + y * pixels.pitch,
                                  pixels.pixels + y * pixels.pitch + pixels.width);
        ReleaseImages();
    }
    ASSERT_EQ(frames[0].size(), size_t(screenWidth) * screenHeight);
    int differ = 0, outside = 0;
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x) {
            if (frames[0][size_t(y) * screenWidth + x] == frames[1][size_t(y) * screenWidth + x])
                continue;
            ++differ;
            if (x < crosshairX - 23 || x >= crosshairX + 28 || y < crosshairY - 23 ||
                y >= crosshairY + 28)
                ++outside;
        }
    EXPECT_GT(differ, 100);
    EXPECT_EQ(outside, 0);
    // The centre, the shot's pixel, is white in the high-contrast one.
    EXPECT_EQ(frames[1][size_t(crosshairY) * screenWidth + crosshairX], 0xFFFF);
}

} // namespace
