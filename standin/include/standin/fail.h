// A call with arguments the game never uses is a programming error: the
// stand-in says which function and why, and stops.
#pragma once

namespace standin {

[[noreturn]] void Unsupported(const char* function, const char* what);

} // namespace standin
