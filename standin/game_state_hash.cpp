/*
 * Reduces the game's play state to one 64-bit number by feeding its variables, in a fixed order,
 * through one running hash, and offers that number as text. Two hashes compare only when both runs
 * take the same variables in the same order and sizes.
 */
#include "standin/game_state_hash.h"

#include "state/game_state.h"

#include <cstdio>

namespace standin {

namespace {

// FNV-1a over the bytes of each variable in turn.
struct Hasher {
    uint64_t value = 1469598103934665603ull;
    // An array taken by reference keeps its full size, so all its elements are hashed.
    template <typename T> Hasher& add(const T& variable) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&variable);
        for (size_t i = 0; i < sizeof variable; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
        return *this;
    }
};

} // namespace

uint64_t GameStateHash() {
    Hasher h;
    h.add(crosshairX).add(crosshairY).add(scrollX).add(mouseHeld).add(mouseClicked);
    h.add(programRunning).add(menuActive).add(instructionsActive).add(creditsActive);
    h.add(gameRunning).add(hoverStart).add(hoverInstructions).add(hoverQuit).add(hoverBack);
    h.add(ammo).add(score);
    h.add(frontRowX).add(frontRowAlive).add(middleRowX).add(middleRowAlive);
    h.add(backRowX).add(backRowAlive);
    h.add(meerkatX).add(meerkatY).add(meerkatStep).add(meerkatDeathTimer);
    h.add(crateWorldX).add(crateX).add(crateY).add(crateFallSpeed);
    h.add(holeX).add(holeY);
    return h.value;
}

std::string GameStateHashText() {
    // Sixteen digits and the terminating null; small values are padded with zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(GameStateHash()));
    return text;
}

} // namespace standin
