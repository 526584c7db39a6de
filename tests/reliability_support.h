// Support for the reliability tests: a short scripted session that starts,
// plays and ends the program, a random but seeded player for long runs, the
// state every frame must keep, and the heap in use as Valgrind sees it.
#pragma once

#include "screen_support.h"

#include "game/game.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "sound/sound.h"

#include <dinput.h>

#include <standin/headless_device.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#if defined(__has_include)
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#define KASTELLON_HAVE_VALGRIND 1
#endif
#endif

namespace reliability {

using screens::Click;
using screens::Hold;
using screens::Join;
using screens::onBack;
using screens::onInstructions;
using screens::onQuit;
using screens::onStart;
using screens::Step;

// Title, Start, shots at a front and a middle soldier and into the sky, a
// pan each way, Escape, Quit and a click on the credits.
inline std::vector<Step> ShortSession() {
    return Join({
        Hold({300, 600, false}, 2),
        Click(onStart),
        Hold({130, 500, false}, 2),
        Click({130, 500, false}),
        Click({220, 250, false}),
        Hold({580, 500, false, {DIK_RIGHT}}, 4),
        Click({580, 100, false}),
        Hold({300, 650, false, {DIK_LEFT}}, 2),
        Click({300, 650, false}),
        Hold({300, 650, false, {DIK_ESCAPE}}, 1),
        Hold({300, 600, false}, 2),
        Click(onQuit),
        Hold({600, 300, false}, 2),
        Click({600, 300, false}),
    });
}

// What every frame must keep, whatever the player does; empty when it holds.
inline std::string BrokenInvariant() {
    if (crosshairX < -24 || crosshairX > 1000 || crosshairY < -24 || crosshairY > 744)
        return "the crosshair left its bounds: " + std::to_string(crosshairX) + ", " +
               std::to_string(crosshairY);
    if (scrollX < -1970.0f || scrollX > 0.0f || std::fmod(scrollX, 10.0f) != 0.0f)
        return "the pan left its range or steps: " + std::to_string(scrollX);
    if (ammo < 0)
        return "negative ammunition: " + std::to_string(ammo);
    if (score < 0 || score % 5 != 0)
        return "a score no hit can give: " + std::to_string(score);
    return "";
}

// The heap in use, as Valgrind's memcheck counts it (blocks still reachable,
// plus any lost); -1 when not running under Valgrind.
inline long long HeapInUse() {
#ifdef KASTELLON_HAVE_VALGRIND
    if (RUNNING_ON_VALGRIND) {
        unsigned long leaked = 0, dubious = 0, reachable = 0, suppressed = 0;
        VALGRIND_DO_QUICK_LEAK_CHECK;
        VALGRIND_COUNT_LEAKS(leaked, dubious, reachable, suppressed);
        return static_cast<long long>(leaked + dubious + reachable + suppressed);
    }
#endif
    return -1;
}

// A player who does random but seeded things until `playFrames` play frames
// have been shown: clicks on Start (now and then on Instructions and Back),
// aims and shoots anywhere, pans both ways, holds both arrows, waits, and
// presses Escape now and then. Then Escape, Quit and a click on the credits
// end the program. Every frame is checked against BrokenInvariant; the first
// broken one stops the run.
class RandomPlayer {
  public:
    RandomPlayer(standin::HeadlessDevice& device, uint32_t seed, long playFrames)
        : device_(device), random_(seed), playFramesWanted_(playFrames) {
        device_.onMouseRead = [this](int) {
            device_.moveMouse(current_.x - crosshairX, current_.y - crosshairY);
        };
        device_.onPresent = [this](int) { afterFrame(); };
    }
    ~RandomPlayer() {
        device_.onMouseRead = nullptr;
        device_.onPresent = nullptr;
    }
    RandomPlayer(const RandomPlayer&) = delete;
    RandomPlayer& operator=(const RandomPlayer&) = delete;

    long playFrames() const { return playFrames_; }
    long games() const { return games_; }
    long shotsFired() const { return shotsFired_; }
    long hits() const { return hits_; }
    const std::string& problem() const { return problem_; }

    // Called at play frames 1, `every`, 2 * `every`, ... with the count.
    std::function<void(long playFrame)> checkpoint;
    long every = 1000;

  private:
    void afterFrame() {
        const bool playing = gameRunning == 1 && menuActive == 0;
        if (playing) {
            playFrames_++;
            if (playFrames_ == 1 || playFrames_ % every == 0)
                if (checkpoint)
                    checkpoint(playFrames_);
            if (lastAmmo_ >= 0 && ammo < lastAmmo_)
                shotsFired_ += lastAmmo_ - ammo;
            if (lastScore_ >= 0 && score > lastScore_)
                hits_++;
            if (lastScore_ >= 0 && score < lastScore_)
                problem_ = "the score went down within a game";
        }
        if (playing && !wasPlaying_)
            games_++;
        wasPlaying_ = playing;
        lastAmmo_ = playing ? ammo : -1;
        lastScore_ = playing ? score : -1;

        if (problem_.empty())
            problem_ = BrokenInvariant();
        if (!problem_.empty())
            standin::HeadlessDevice::stop();

        if (plan_.empty())
            makePlan();
        apply(plan_.front());
        plan_.pop_front();
    }

    int uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    void add(const std::vector<Step>& steps) {
        plan_.insert(plan_.end(), steps.begin(), steps.end());
    }

    void makePlan() {
        const bool done = playFrames_ >= playFramesWanted_;
        if (programRunning == 0) { // the credits: a click ends the program
            add(Click({uniform(0, 1000), uniform(0, 744), false}));
        } else if (instructionsActive == 1) {
            add(Hold({uniform(0, 1000), uniform(0, 744), false}, uniform(1, 4)));
            add(Hold(onBack, 1));
            add(Click(onBack));
        } else if (menuActive == 1) {
            // Wander below the buttons only: a click made in play without
            // shots left is still held by the latch when the title returns,
            // and would choose any button the crosshair passes.
            add(Hold({uniform(0, 1000), uniform(500, 744), false}, uniform(1, 3)));
            Step choice = done ? onQuit : chance(0.1) ? onInstructions : onStart;
            add(Hold(choice, 1));
            add(Click(choice));
        } else if (done) {
            add(Hold({current_.x, current_.y, false, {DIK_ESCAPE}}, 1));
        } else {
            planPlay();
        }
    }

    void planPlay() {
        const int roll = uniform(0, 999);
        const Step aim = {uniform(-24, 1000), uniform(-24, 744), false};
        // Back to the title now and then, soon once the shots are spent.
        if (roll < (ammo == 0 ? 100 : 10)) {
            add(Hold({aim.x, aim.y, false, {DIK_ESCAPE}}, 1));
        } else if (roll < 450) { // aim, then shoot
            add(Hold(aim, uniform(0, 3)));
            add(Click(aim));
        } else if (roll < 750) { // pan, aiming or shooting on the way
            std::vector<int> keys = {chance(0.5) ? DIK_LEFT : DIK_RIGHT};
            if (chance(0.05))
                keys = {DIK_LEFT, DIK_RIGHT};
            Step pan = {aim.x, aim.y, chance(0.2), keys};
            add(Hold(pan, uniform(1, 60)));
        } else { // wander
            add(Hold(aim, uniform(1, 20)));
        }
    }

    void apply(const Step& step) {
        screens::PressStep(device_, &held_, step);
        current_ = step;
    }

    standin::HeadlessDevice& device_;
    std::mt19937 random_;
    long playFramesWanted_;
    std::deque<Step> plan_;
    Step current_{300, 600, false};
    std::vector<int> held_;
    long playFrames_ = 0;
    long games_ = 0;
    long shotsFired_ = 0;
    long hits_ = 0;
    bool wasPlaying_ = false;
    int lastAmmo_ = -1;
    int lastScore_ = -1;
    std::string problem_;
};

// A number from the environment, or `fallback`.
inline long EnvironmentNumber(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

} // namespace reliability
