// Long runs of the whole program on the headless device with a random but
// seeded player: pans, shots, Escape and Start, for many games in a row. The
// program must keep its state in range in every frame and end cleanly,
// releasing everything it made. The regular suite plays a few thousand
// frames; scripts/soak.sh plays 100,000 under the sanitizers and a shorter
// session under Valgrind, which also watches the heap stay flat.
//   KASTELLON_SOAK_PLAY_FRAMES  play frames to show (default 2,500)
//   KASTELLON_SOAK_SEED         the player's seed (default 1)
#include "reliability_support.h"

#include "support.h"

#include <standin/surface_access.h>

#include <cstdio>
#include <filesystem>

using namespace reliability;

namespace {

class ReliabilitySoakTest : public GameTest {
  protected:
    void Soak(const std::filesystem::path& dataDir) {
        std::filesystem::current_path(dataDir);
        const long playFrames = EnvironmentNumber("KASTELLON_SOAK_PLAY_FRAMES", 2500);
        const uint32_t seed = static_cast<uint32_t>(EnvironmentNumber("KASTELLON_SOAK_SEED", 1));
        device.captureAudio = false;
        device.frameLimit = static_cast<int>(3 * playFrames + 10000);

        RandomPlayer player(device, seed, playFrames);
        // Under Valgrind: the heap in use as play goes on, for the soak
        // script to compare. The device's own record of frame checksums
        // grows by design and is left out.
        player.every = std::max(1L, playFrames / 10);
        player.checkpoint = [&](long frame) {
            long long heap = HeapInUse();
            if (heap < 0)
                return;
            long long checksums =
                static_cast<long long>(device.frameChecksums().capacity() * sizeof(uint64_t));
            std::printf("heap in use at play frame %ld: %lld bytes\n", frame, heap - checksums);
            std::fflush(stdout);
        };

        std::optional<int> exitCode = RunWinMain();

        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_EQ(player.problem(), "");
        ASSERT_TRUE(exitCode.has_value()) << "the program did not end";
        EXPECT_EQ(*exitCode, 0);
        EXPECT_GE(player.playFrames(), playFrames);
        if (playFrames >= 1000) {
            EXPECT_GT(player.games(), 1) << "a long run plays several games";
        }
        EXPECT_GT(player.shotsFired(), 0);
        EXPECT_GT(player.hits(), 0);
        EXPECT_EQ(standin::LiveSurfaceCount(), 0) << "every surface is released";
        EXPECT_EQ(directSound, nullptr);
        for (LPDIRECTSOUNDBUFFER buffer : soundBuffers)
            EXPECT_EQ(buffer, nullptr);
        std::printf("%ld play frames in %ld games, %ld shots, %ld hits, %d frames in all\n",
                    player.playFrames(), player.games(), player.shotsFired(), player.hits(),
                    device.presentedFrames());
    }
};

// With the small pictures and sounds the tests write: every picture is
// stretched into its place.
TEST_F(ReliabilitySoakTest, TestPictures) {
    screens::TempDir dir;
    screens::WriteGameFiles(dir.path());
    Soak(dir.path());
}

// With the generated pictures and sounds, each of the size it is drawn at.
TEST_F(ReliabilitySoakTest, GeneratedPictures) {
    const std::filesystem::path runDir = KASTELLON_RUN_DIR;
    if (!std::filesystem::exists(runDir / "Bilder/Haupt/Hauptbild.bmp"))
        GTEST_SKIP() << "the pictures have not been generated into " << runDir;
    Soak(runDir);
}

} // namespace
