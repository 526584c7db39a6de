// The hash of the game's play state that a demo played back prints, so that
// two runs of one demo can be compared; the tests compare it pass by pass.
// The game defines it beside its state (state/state_hash.cpp); like
// WinMain, the stand-in only declares it, so that it does not depend on the
// game's folders.
#pragma once

#include <cstdio>
#include <string>

unsigned long long GameStateHash();

namespace standin {

// The hash as 16 hexadecimal digits.
inline std::string GameStateHashText() {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", GameStateHash());
    return text;
}

} // namespace standin
