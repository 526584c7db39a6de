// The memory budget of the offscreen surfaces, which hold the game's
// pictures. A picture's header can declare a size that costs nothing to
// write (a few bytes of RLE codes cover a 4096 x 4096 picture), so a limit
// on files cannot bound what a folder of damaged or hostile pictures takes;
// this limit on all offscreen surfaces together can.
#pragma once

#include <cstdint>
#include <new>

namespace standin {

// The game's 51 pictures take at most 77 MiB in RGB565 should every one be
// as large as the 1024 x 768 screen (its own take under 7 MB). About twice
// that leaves room for any picture set a player could make, while hostile
// files cannot take the machine's memory: a surface beyond the budget is
// refused as out of memory, as DirectDraw refuses one when video memory runs
// out, and the bitmap utility refuses such a picture from its header, before
// anything is decoded.
constexpr uint64_t kOffscreenMemoryLimit = uint64_t{160} << 20;
inline uint64_t offscreenMemoryHeld = 0;

// Whether a surface of `bytes` more fits in the budget.
inline bool OffscreenMemoryFits(uint64_t bytes) {
    return bytes <= kOffscreenMemoryLimit - offscreenMemoryHeld;
}

// An offscreen surface's share of the budget, taken as the surface is made
// (std::bad_alloc when it does not fit) and given back when it goes.
class OffscreenMemoryShare {
  public:
    explicit OffscreenMemoryShare(uint64_t bytes) : bytes_(bytes) {
        if (!OffscreenMemoryFits(bytes))
            throw std::bad_alloc();
        offscreenMemoryHeld += bytes_;
    }
    ~OffscreenMemoryShare() { offscreenMemoryHeld -= bytes_; }
    OffscreenMemoryShare(const OffscreenMemoryShare&) = delete;
    OffscreenMemoryShare& operator=(const OffscreenMemoryShare&) = delete;

  private:
    uint64_t bytes_;
};

} // namespace standin
