// Scales RGB565 frames to 32-bit 0xFFRRGGBB pixels of another size with
// bilinear filtering, redoing only what changed since the frame before: only
// the target rows drawn from source rows that differ are scaled again. A
// frame equal to the last one costs a comparison and writes nothing.
//
// Each target channel is ((128 - w) * a + w * b + 64) >> 7 of its two
// neighbours a and b, across and then down, with w the target pixel's
// distance past a in 128ths of a source pixel. Every way of computing it
// (portable, SSE2, AVX2, AVX-512) gives the same pixels.
#pragma once

#include <standin/changed_rows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace standin {

class FrameScaler {
  public:
    // The rows of the target written by one frame: [top, bottom).
    using Band = RowBand;

    // How the scaling runs: one pixel at a time on any machine, or with the
    // vector instructions of x86-64 (SSE2 always; AVX2 and AVX-512 where
    // the processor has them).
    enum class Path { Portable, Sse2, Avx2, Avx512 };
    // The paths this machine runs, portable first, fastest last.
    static std::vector<Path> Paths();
    static const char* PathName(Path path);

    // Scales with the fastest path by default; `path` must be one of Paths().
    FrameScaler();
    explicit FrameScaler(Path path);
    // Movable, not copyable: the kept frame's rows are aligned in its memory.
    FrameScaler(FrameScaler&&) = default;
    FrameScaler& operator=(FrameScaler&&) = default;
    FrameScaler(const FrameScaler&) = delete;
    FrameScaler& operator=(const FrameScaler&) = delete;

    // Sets the sizes; the next frame is scaled whole. Sharp: each source
    // pixel enlarged to a block of the next whole multiple's size, and the
    // blocks shrunk smoothly to the target, so only where two blocks meet is
    // anything blended (at a whole multiple every pixel is a block of its
    // own; smaller than the source it is as smooth).
    void resize(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                bool sharp = false);
    bool sharp() const { return sharp_; }

    // The target lost what was drawn (a new window surface, an expose): the
    // next frame is scaled whole.
    void invalidate() { rows_.forget(); }

    int targetWidth() const { return tw_; }
    int targetHeight() const { return th_; }

    // Scales a frame of the source size (pitch in pixels) into the target
    // (the target size, pitch in bytes), which must still hold the last
    // frame's result unless invalidate() was called.
    Band scale(const uint16_t* pixels, int pitch, uint32_t* target, int targetPitchBytes);

    // Eight or sixteen neighbouring target pixels scaled across from one
    // window of source pixels (the vector paths' plan for a row).
    struct Group {
        int32_t index[16];    // each pixel's left neighbour, from `base`
        uint8_t weights[128]; // (128 - w, w) for each channel, in the order unpacking gives
        int32_t base = 0;     // the window's first source pixel
        int32_t start = 0;    // the first target pixel
    };

  private:
    // Source row `row` scaled across, from a slot; `other` is the row whose
    // slot must not be taken.
    const uint32_t* acrossRow(int row, int other);
    // Target row y drawn into `out`.
    void down(int y, uint32_t* out);

    Path path_;
    int sw_ = 0, sh_ = 0, tw_ = 0, th_ = 0;
    bool sharp_ = false;
    std::vector<int> x0_, y0_, y1_;   // left and upper neighbours, and the lower
    std::vector<uint8_t> wx_, wy_;    // weights of the right and lower neighbours, 0 to 127
    std::vector<Group> groups_;       // the row across in groups; empty: one pixel at a time
    ChangedRows rows_;                // the source rows that changed since the last frame
    const uint16_t* frame_ = nullptr; // the frame being scaled
    int framePitch_ = 0;
    std::vector<uint32_t> wide_; // one source row widened to 32 bits, with spare pixels
    struct Slot {
        int row = -1;
        std::vector<uint32_t> pixels;
    } slots_[2]; // source rows scaled across
};

} // namespace standin
