// Plays a demo back on the headless device as fast as it goes (a timedemo
// without a window) and prints the line --timedemo prints, so the headless
// and the SDL device can be compared on one demo. Run it from a directory
// holding the pictures and sounds. With --trace, one line for each pass on
// standard error: the screens, the crosshair, the pan, ammunition and score.
// With --bench the frames are not checksummed (only the tests need that), so
// the figures are the game's and the stand-in's alone.
// Usage: kastellon-headless-demo [--trace | --bench] FILE
#include <windows.h>

#include "standin/demo/demo_reads.h"
#include "standin/game_state_hash.h"
#include "state/game_state.h"

#include <standin/headless_device.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class TracePasses : public standin::WrappingReads {
  public:
    using WrappingReads::WrappingReads;
    void pumpEvents() override {
        std::fprintf(stderr,
                     "%d menu %d instructions %d credits %d game %d aim %d %d scroll %d ammo %d "
                     "score %d\n",
                     ++passes_, menuActive, instructionsActive, creditsActive, gameRunning,
                     crosshairX, crosshairY, int(scrollX), ammo, score);
        inner_.pumpEvents();
    }

  private:
    int passes_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    bool trace = argc == 3 && !std::strcmp(argv[1], "--trace");
    bool bench = argc == 3 && !std::strcmp(argv[1], "--bench");
    if (argc != 2 && !trace && !bench) {
        std::fprintf(stderr, "Usage: kastellon-headless-demo [--trace | --bench] FILE\n");
        return 2;
    }
    standin::Demo demo;
    std::string error;
    if (!standin::ReadDemoFile(argv[argc - 1], &demo, &error)) {
        std::fprintf(stderr, "kastellon-headless-demo: %s\n", error.c_str());
        return 2;
    }
    standin::HeadlessDevice headless;
    headless.captureAudio = false;
    headless.checkFrames = !bench;
    standin::DemoPlayer player(headless, demo, standin::Pace::Unpaced);
    TracePasses tracing(player);
    standin::SetServices(standin::ServicesOf(
        headless, trace ? static_cast<standin::ReadsAndClock*>(&tracing) : &player));
    int result = WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    standin::SetCurrentDevice(nullptr);
    std::printf("%s\n", player.summary(true, standin::GameStateHashText()).c_str());
    return result;
}
