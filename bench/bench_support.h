// Shared by the benchmarks: the game set up on the headless device as
// start-up leaves it, with the generated pictures loaded, and the play state
// that a frame moves, so that every measured frame draws the same blits.
#pragma once

#include <windows.h>

#include "game/game.h"
#include "platform/platform.h"
#include "shell/shell.h"

#include <standin/headless_device.h>
#include <standin/surface_access.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

// What one play frame moves on its own: meerkats, crate and parachute.
struct MovingState {
    int meerkatX[3], meerkatY[3], meerkatStep[3], meerkatDeathTimer[3];
    int crateWorldX;
    float crateX, crateY, crateFallSpeed, parachuteX, parachuteY;

    void save() {
        std::memcpy(this->meerkatX, ::meerkatX, sizeof(this->meerkatX));
        std::memcpy(this->meerkatY, ::meerkatY, sizeof(this->meerkatY));
        std::memcpy(this->meerkatStep, ::meerkatStep, sizeof(this->meerkatStep));
        std::memcpy(this->meerkatDeathTimer, ::meerkatDeathTimer, sizeof(this->meerkatDeathTimer));
        this->crateWorldX = ::crateWorldX;
        this->crateX = ::crateX;
        this->crateY = ::crateY;
        this->crateFallSpeed = ::crateFallSpeed;
        this->parachuteX = ::parachuteX;
        this->parachuteY = ::parachuteY;
    }
    void restore() const {
        std::memcpy(::meerkatX, this->meerkatX, sizeof(this->meerkatX));
        std::memcpy(::meerkatY, this->meerkatY, sizeof(this->meerkatY));
        std::memcpy(::meerkatStep, this->meerkatStep, sizeof(this->meerkatStep));
        std::memcpy(::meerkatDeathTimer, this->meerkatDeathTimer, sizeof(this->meerkatDeathTimer));
        ::crateWorldX = this->crateWorldX;
        ::crateX = this->crateX;
        ::crateY = this->crateY;
        ::crateFallSpeed = this->crateFallSpeed;
        ::parachuteX = this->parachuteX;
        ::parachuteY = this->parachuteY;
    }
};

// The game after start-up, in play with every soldier standing. Made once per
// process; `error` says why it could not be made.
class Game {
  public:
    static Game& Get() {
        static Game game;
        return game;
    }

    bool ready() const { return error.empty(); }
    std::string error;
    MovingState start;
    standin::HeadlessDevice device;

    // Puts the play state back to where it was after start-up, at pan `pan`.
    void stage(float pan) const {
        start.restore();
        scrollX = pan;
    }

  private:
    Game() {
        device.captureAudio = false;
        standin::SetCurrentDevice(&device);
        struct stat info;
        std::string pictures = std::string(KASTELLON_RUN_DIR) + "/Bilder";
        if (stat(pictures.c_str(), &info) != 0 || chdir(KASTELLON_RUN_DIR) != 0) {
            error = "no pictures in " + pictures + " (build the assets target first)";
            return;
        }
        if (!InitWindow(GetModuleHandleA(NULL), SW_SHOWDEFAULT) || !InitDirectX(hwnd)) {
            error = "the display could not be set up";
            return;
        }
        // The start-up order of the game: pictures, clipper, colour keys.
        LoadImages();
        InitClipper();
        InitColorKeys();
        if (imgHimmel == NULL || imgSoldatBlauVorne == NULL) {
            error = "the pictures did not load from " + pictures;
            return;
        }
        menuActive = 0;
        gameRunning = 1;
        start.save();
    }
};

// Skips the benchmark when the game could not be set up.
inline bool Ready(benchmark::State& state) {
    Game& game = Game::Get();
    if (!game.ready())
        state.SkipWithError(game.error.c_str());
    return game.ready();
}

} // namespace bench
