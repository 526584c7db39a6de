// Every way the game's data can be missing or unreadable: each picture and
// each sound in turn, the whole picture folder, no sound device, and files
// that are there but cannot be read. In every case the program starts, plays
// a short game with shots and pans, and ends cleanly through the credits,
// releasing everything; only the sound problems show their message boxes.
#include "reliability_support.h"

#include "support.h"

#include <standin/surface_access.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace reliability;

namespace {

const std::string box = "XXX: DSound Fehler: ";
const std::vector<std::string> openFailed = {box + "mmioOpen()", box + "xxxDSound_Wave_laden()"};

std::string SoundFile(int i) {
    return "sound" + std::to_string(i) + ".wav";
}

class ReliabilityMissingTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        screens::WriteGameFiles(dir.path());
        dir.enter();
    }

    // Plays the short session. Records which pictures and sounds were there
    // at the first frame and checks that a game was played and that the
    // program ended through the credits with everything released.
    void PlayShortSession() {
        screens::PointerScript script(device, ShortSession());
        int startAmmo = -1;
        script.observe = [&](int frame) {
            if (frame == 1) {
                for (const auto& picture : screens::Catalogue())
                    loadedPictures.push_back(*picture.surface != nullptr);
                for (LPDIRECTSOUNDBUFFER buffer : soundBuffers)
                    loadedSounds.push_back(buffer != nullptr);
            }
            if (gameRunning == 1 && startAmmo < 0)
                startAmmo = ammo;
            lowestAmmo = gameRunning == 1 ? std::min(lowestAmmo, ammo) : lowestAmmo;
            lowestScroll = std::min(lowestScroll, scrollX);
            std::string broken = BrokenInvariant();
            if (!broken.empty())
                ADD_FAILURE() << "frame " << frame << ": " << broken;
        };
        std::optional<int> exitCode = RunWinMain();

        ASSERT_TRUE(exitCode.has_value()) << "the credits click ends the program";
        EXPECT_EQ(*exitCode, 0);
        EXPECT_EQ(creditsActive, 0) << "the credits were shown and clicked away";
        EXPECT_EQ(startAmmo, 35) << "a game was started";
        EXPECT_LE(lowestAmmo, 35 - 4) << "the shots were fired";
        EXPECT_LT(lowestScroll, 0.0f) << "the view was panned";
        EXPECT_EQ(standin::LiveSurfaceCount(), 0) << "everything that loaded was released";
        EXPECT_EQ(directSound, nullptr);
        for (LPDIRECTSOUNDBUFFER buffer : soundBuffers)
            EXPECT_EQ(buffer, nullptr);
    }

    // True for the pictures expected to be loaded, one entry per picture.
    static std::vector<bool> AllPicturesBut(int missing) {
        std::vector<bool> loaded(screens::Catalogue().size(), true);
        if (missing >= 0)
            loaded[static_cast<size_t>(missing)] = false;
        return loaded;
    }

    // True for sounds 0 to count - 1: the loading stops at the first that fails.
    static std::vector<bool> FirstSounds(int count) {
        std::vector<bool> loaded(soundCount, false);
        for (int i = 0; i < count; i++)
            loaded[static_cast<size_t>(i)] = true;
        return loaded;
    }

    screens::TempDir dir;
    std::vector<bool> loadedPictures;
    std::vector<bool> loadedSounds;
    int lowestAmmo = 35;
    float lowestScroll = 0.0f;
};

// ---- Each picture missing in turn ----

class ReliabilityMissingPictureTest : public ReliabilityMissingTest,
                                      public testing::WithParamInterface<int> {};

TEST_P(ReliabilityMissingPictureTest, TheGamePlaysWithoutItAndSaysNothing) {
    const int missing = GetParam();
    std::filesystem::remove(dir.path() / screens::Catalogue()[static_cast<size_t>(missing)].file);

    PlayShortSession();

    EXPECT_EQ(loadedPictures, AllPicturesBut(missing));
    EXPECT_EQ(loadedSounds, FirstSounds(soundCount));
    EXPECT_EQ(device.messageBoxes(), std::vector<std::string>{});
}

std::string PictureName(const testing::TestParamInfo<int>& info) {
    std::string file = screens::Catalogue()[static_cast<size_t>(info.param)].file;
    std::string name;
    for (char c : file.substr(std::string("Bilder/").size(), file.size() - 11))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(EachPicture, ReliabilityMissingPictureTest,
                         testing::Range(0, kPictureCount), PictureName);

// ---- Each sound missing in turn ----

class ReliabilityMissingSoundTest : public ReliabilityMissingTest,
                                    public testing::WithParamInterface<int> {};

TEST_P(ReliabilityMissingSoundTest, TheLoadingStopsThereWithTwoBoxesAndTheGamePlays) {
    const int missing = GetParam();
    std::filesystem::remove(dir.path() / SoundFile(missing));

    PlayShortSession();

    EXPECT_EQ(loadedPictures, AllPicturesBut(-1));
    EXPECT_EQ(loadedSounds, FirstSounds(missing));
    EXPECT_EQ(device.messageBoxes(), openFailed);
}

INSTANTIATE_TEST_SUITE_P(EachSound, ReliabilityMissingSoundTest, testing::Range(0, int(soundCount)),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Sound" + std::to_string(info.param);
                         });

// ---- Nothing, or no sound device ----

TEST_F(ReliabilityMissingTest, WithoutThePictureFolderNothingIsDrawnButTheGamePlays) {
    std::filesystem::remove_all(dir.path() / "Bilder");

    PlayShortSession();

    EXPECT_EQ(loadedPictures, std::vector<bool>(kPictureCount, false));
    EXPECT_EQ(loadedSounds, FirstSounds(soundCount));
    EXPECT_EQ(device.messageBoxes(), std::vector<std::string>{});
}

TEST_F(ReliabilityMissingTest, InAnEmptyDirectoryOnlyTheFirstSoundIsReported) {
    std::filesystem::remove_all(dir.path() / "Bilder");
    for (int i = 0; i < soundCount; i++)
        std::filesystem::remove(dir.path() / SoundFile(i));

    PlayShortSession();

    EXPECT_EQ(loadedPictures, std::vector<bool>(kPictureCount, false));
    EXPECT_EQ(loadedSounds, FirstSounds(0));
    EXPECT_EQ(device.messageBoxes(), openFailed);
}

TEST_F(ReliabilityMissingTest, WithoutASoundDeviceOneBoxAndTheGamePlaysSilently) {
    device.audioAvailable = false;

    PlayShortSession();

    EXPECT_EQ(loadedPictures, AllPicturesBut(-1));
    EXPECT_EQ(loadedSounds, FirstSounds(0));
    EXPECT_EQ(device.messageBoxes(), std::vector<std::string>{box + "DirectSoundCreate()"});
    EXPECT_FALSE(device.audioOpen());
}

// The null sound output, in place of the device's, is a machine without a
// sound device.
TEST_F(ReliabilityMissingTest, WithTheNullSoundOutputOneBoxAndTheGamePlaysSilently) {
    standin::Services services = standin::ServicesOf(device);
    services.sound = nullptr;
    standin::SetServices(services);

    PlayShortSession();

    EXPECT_EQ(loadedPictures, AllPicturesBut(-1));
    EXPECT_EQ(loadedSounds, FirstSounds(0));
    EXPECT_EQ(device.messageBoxes(), std::vector<std::string>{box + "DirectSoundCreate()"});
    EXPECT_FALSE(device.audioOpen());
}

// ---- Files that are there but cannot be read ----

enum class Obstacle { Directory, NamedPipe, NoPermission };

struct UnreadableCase {
    const char* name;
    bool sound; // sound 5, else the crosshair picture
    Obstacle obstacle;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.name;
}

class ReliabilityUnreadableTest : public ReliabilityMissingTest,
                                  public testing::WithParamInterface<UnreadableCase> {};

TEST_P(ReliabilityUnreadableTest, CountsAsMissing) {
    const UnreadableCase& c = GetParam();
    const int picture = screens::CatalogueIndex("Bilder/Objekte/Fadenkreuz.bmp");
    const std::filesystem::path path =
        dir.path() /
        (c.sound ? SoundFile(5) : screens::Catalogue()[static_cast<size_t>(picture)].file);
    switch (c.obstacle) {
    case Obstacle::Directory:
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
        break;
    case Obstacle::NamedPipe:
        // Opening a pipe for reading waits for a writer that never comes.
        std::filesystem::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    case Obstacle::NoPermission:
        if (geteuid() == 0)
            GTEST_SKIP() << "running as root, who may read any file";
        std::filesystem::permissions(path, std::filesystem::perms::none);
        break;
    }

    PlayShortSession();

    EXPECT_EQ(loadedPictures, AllPicturesBut(c.sound ? -1 : picture));
    EXPECT_EQ(loadedSounds, FirstSounds(c.sound ? 5 : soundCount));
    EXPECT_EQ(device.messageBoxes(), c.sound ? openFailed : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReliabilityUnreadableTest,
    testing::Values(UnreadableCase{"PictureIsADirectory", false, Obstacle::Directory},
                    UnreadableCase{"PictureIsANamedPipe", false, Obstacle::NamedPipe},
                    UnreadableCase{"PictureWithoutPermission", false, Obstacle::NoPermission},
                    UnreadableCase{"SoundIsADirectory", true, Obstacle::Directory},
                    UnreadableCase{"SoundIsANamedPipe", true, Obstacle::NamedPipe},
                    UnreadableCase{"SoundWithoutPermission", true, Obstacle::NoPermission}),
    [](const testing::TestParamInfo<UnreadableCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
