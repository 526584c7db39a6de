// A hash of the game's play state (crosshair, view, click latch, screens,
// score, ammunition, soldiers, meerkats, crate and holes), read from the
// process-wide variables the game lives on. A demo played back prints it, so
// two runs of one demo can be compared; the tests compare it pass by pass.
// It reads the game's state and never changes it.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

uint64_t GameStateHash();
// The hash as 16 hexadecimal digits.
std::string GameStateHashText();

} // namespace standin
