// What the screens say about the controls, for the player in front of the
// game: mouse and keys, touch or a controller, with the player's bindings.
// The title's hint ("hint"), the instructions' four control rows ("key1"
// .. "key4" with "does1" .. "does4") and the credits' last line ("end"),
// by the names of their lines in the screens' word bands (word_painter.h).
// Plain text; nothing here draws. A line may offer shorter forms of itself
// after a '|': the first that fits its place is shown.
#pragma once

#include "standin/input/bindings.h"

#include <cstdint>
#include <map>
#include <string>

namespace standin {

enum class InputKind : uint8_t { MouseKeys, Touch, Pad };

using ScreenWords = std::map<std::string, std::string>;

ScreenWords WordsFor(InputKind kind, const Bindings& bindings);

} // namespace standin
