// The picture catalogue: every file under its own variable, pure green as the
// key of the keyed pictures, release once, and a game that goes on without a
// picture that could not be loaded.
#include "screen_support.h"

#include "support.h"

#include <ddraw.h>

#include <standin/surface_access.h>

#include <filesystem>

using namespace screens;

namespace {

class ImagesTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteGameFiles(dir.path());
        dir.enter();
    }

    TempDir dir;
};

TEST_F(ImagesTest, EveryPictureLoadsIntoItsOwnVariableAndIsReleasedOnce) {
    int liveAtFirstFrame = -1;
    device.onPresent = [&](int) {
        liveAtFirstFrame = standin::LiveSurfaceCount();
        standin::HeadlessDevice::stop();
    };
    ASSERT_EQ(RunWinMain(), std::nullopt);

    const auto& catalogue = Catalogue();
    for (const auto& picture : catalogue) {
        SCOPED_TRACE(picture.file);
        ASSERT_NE(*picture.surface, nullptr);
        EXPECT_EQ(standin::SurfaceName(*picture.surface), picture.file);
    }

    ReleaseImages();
    for (const auto& picture : catalogue)
        EXPECT_EQ(*picture.surface, nullptr) << picture.file;
    EXPECT_EQ(standin::LiveSurfaceCount(), liveAtFirstFrame - kPictureCount);

    ReleaseImages();
    EXPECT_EQ(standin::LiveSurfaceCount(), liveAtFirstFrame - kPictureCount);
}

TEST_F(ImagesTest, ExactlyTheKeyedPicturesLetTheirGreenShowThrough) {
    device.onPresent = [](int) { standin::HeadlessDevice::stop(); };
    ASSERT_EQ(RunWinMain(), std::nullopt);

    EXPECT_EQ(primaryPixelFormat.dwSize, 32u);
    EXPECT_EQ(colorKey.dwColorSpaceLowValue, 0x07E0u);
    EXPECT_EQ(colorKey.dwColorSpaceHighValue, 0x07E0u);

    // Each picture drawn keyed onto a plain background: a keyed picture shows
    // the background in its green quarter; an opaque one has no key to draw with.
    const uint16_t background = 0x1234;
    int keyed = 0;
    for (size_t i = 0; i < Catalogue().size(); i++) {
        const CataloguePicture& picture = Catalogue()[i];
        SCOPED_TRACE(picture.file);
        LPDIRECTDRAWSURFACE scene = standin::CreateOffscreenSurface(directDraw, 16, 16);
        standin::SurfacePixels pixels = standin::PixelsOf(scene);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                pixels.pixels[y * pixels.pitch + x] = background;

        RECT whole = {0, 0, 16, 16};
        HRESULT result =
            scene->Blt(&whole, *picture.surface, NULL, DDBLT_KEYSRC | DDBLT_WAIT, NULL);
        if (picture.keyed) {
            keyed++;
            ASSERT_EQ(result, DD_OK);
            EXPECT_EQ(pixels.at(2, 2), Rgb565(PictureColour(static_cast<int>(i))));
            EXPECT_EQ(pixels.at(13, 13), background);
        } else {
            EXPECT_NE(result, DD_OK);
        }
        scene->Release();
    }
    EXPECT_EQ(keyed, 35);
}

TEST_F(ImagesTest, InTheMenuTheKeyedCrosshairShowsTheTitleAndOpaquePicturesDrawGreen) {
    const uint16_t title = Rgb565(PictureColour(CatalogueIndex("Bilder/Haupt/Hauptbild.bmp")));
    const uint16_t crosshair =
        Rgb565(PictureColour(CatalogueIndex("Bilder/Objekte/Fadenkreuz.bmp")));
    const uint16_t highlight = Rgb565(PictureColour(CatalogueIndex("Bilder/Haupt/Knopf1.bmp")));

    // Frame 1: crosshair at (300, 200), over no button. Frame 2: over Start.
    PointerScript script(device, {{300, 200, false}, {600, 210, false}});
    std::vector<std::vector<uint16_t>> frames;
    script.observe = [&](int) { frames.push_back(device.lastFrame()); };
    RunWinMain();
    ASSERT_EQ(frames.size(), 2u);
    auto at = [&](int frame, int x, int y) { return frames[frame - 1][y * 1024 + x]; };

    // The title picture (opaque, 64 x 48) fills the screen; its green quarter
    // covers x 512 on and y 384 on.
    EXPECT_EQ(at(1, 10, 10), title);
    EXPECT_EQ(at(1, 1000, 700), green565);
    // The crosshair's rectangle is (277, 177) to (328, 228): its own colour
    // at the top left, the title through its green quarter.
    EXPECT_EQ(at(1, 285, 185), crosshair);
    EXPECT_EQ(at(1, 320, 220), title);
    // The Start highlight (opaque) covers 361..655 x 193..271 and draws its
    // green quarter (x 509 on, y 233 on) as green.
    EXPECT_EQ(at(2, 370, 200), highlight);
    EXPECT_EQ(at(2, 650, 268), green565);
    EXPECT_EQ(at(2, 656, 268), title) << "the highlight ends before x 656";
    EXPECT_EQ(at(2, 650, 272), title) << "the highlight ends before y 272";
}

enum class Damage { Missing, Empty, Garbage, Truncated };

struct BrokenPicture {
    const char* file;
    Damage damage;
};

TEST_F(ImagesTest, PicturesThatCannotBeLoadedStayNullAndTheGamePlaysWithoutThem) {
    const BrokenPicture broken[] = {
        {"Bilder/Objekte/Fadenkreuz.bmp", Damage::Missing}, // keyed, drawn every frame
        {"Bilder/Hintergrund/Himmel.bmp", Damage::Empty},   // the first picture loaded
        {"Bilder/Haupt/Knopf1.bmp", Damage::Garbage},       // a highlight
        {"Bilder/Haupt/Credits.bmp", Damage::Truncated},    // the last picture loaded
        {"Bilder/Soldaten/SoldatBlauHinten.bmp", Damage::Garbage},
    };
    for (const BrokenPicture& picture : broken) {
        std::filesystem::path path = dir.path() / picture.file;
        std::vector<uint8_t> bytes =
            EncodeBmp(TestPicture(CatalogueIndex(picture.file)), 24, BmpLayout::Plain);
        switch (picture.damage) {
        case Damage::Missing:
            std::filesystem::remove(path);
            break;
        case Damage::Empty:
            WriteFile(path, {});
            break;
        case Damage::Garbage:
            WriteFile(path, std::vector<uint8_t>(bytes.size(), 0xA5));
            break;
        case Damage::Truncated:
            bytes.resize(bytes.size() / 2);
            WriteFile(path, bytes);
            break;
        }
    }

    // Title, Start, a few play frames with a shot, Escape, Quit, a click on the credits.
    PointerScript script(device, Join({
                                     Hold({300, 200, false}, 2),
                                     {{500, 230, true}, {500, 230, false}},
                                     Hold({500, 340, false}, 3),
                                     {{500, 340, true}, {500, 340, false}},
                                     {{500, 340, false, {DIK_ESCAPE}}},
                                     Hold({500, 430, false}, 2),
                                     {{500, 430, true}, {500, 430, false}},
                                     Hold({500, 430, false}, 2),
                                     {{500, 430, true}, {500, 430, false}},
                                 }));
    bool played = false;
    script.observe = [&](int frame) {
        if (frame == 1) {
            for (const auto& picture : Catalogue()) {
                bool isBroken = false;
                for (const BrokenPicture& b : broken)
                    isBroken = isBroken || std::string(b.file) == picture.file;
                EXPECT_EQ(*picture.surface == nullptr, isBroken) << picture.file;
            }
        }
        played = played || gameRunning == 1;
    };
    std::optional<int> exitCode = RunWinMain();

    EXPECT_TRUE(exitCode.has_value()) << "the credits click ends the program";
    EXPECT_TRUE(played);
    EXPECT_EQ(creditsActive, 0);
    EXPECT_TRUE(device.messageBoxes().empty());
    EXPECT_EQ(imgFadenkreuz, nullptr);
    EXPECT_EQ(standin::LiveSurfaceCount(), 0) << "everything that loaded was released";
}

} // namespace
