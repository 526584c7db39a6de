// Deterministic randomness for textures and sounds: a small seeded generator
// and value noise that can repeat with a whole-number period in x, so that
// tiles join without a seam.
#pragma once

#include <cmath>
#include <cstdint>

namespace assetgen {

// SplitMix64: tiny, fast and the same on every platform.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }
    // Uniform in [-1, 1).
    double signedUnit() { return uniform() * 2.0 - 1.0; }

  private:
    uint64_t state_;
};

// Hash of integer coordinates to [0, 1).
inline double hash2(int64_t x, int64_t y, uint32_t seed) {
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B185EBCA87ull ^
                 static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
                 (static_cast<uint64_t>(seed) << 32 | seed) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

inline int64_t wrapIndex(int64_t i, int64_t period) {
    if (period <= 0) {
        return i;
    }
    int64_t m = i % period;
    return m < 0 ? m + period : m;
}

// Smooth value noise in [0, 1) on a lattice of unit cells. With periodX > 0
// the noise repeats every periodX cells in x.
inline double valueNoise(double x, double y, int periodX, uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const int64_t x0 = wrapIndex(ix, periodX), x1 = wrapIndex(ix + 1, periodX);
    const double a = hash2(x0, iy, seed), b = hash2(x1, iy, seed);
    const double c = hash2(x0, iy + 1, seed), d = hash2(x1, iy + 1, seed);
    const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

// Fractal noise in roughly [0, 1). (px, py) is a position in pixels; the
// first octave has cells of cellW x cellH pixels and each further octave
// cells half as large. With periodCells > 0 the sum repeats every
// periodCells * cellW pixels in x.
inline double fractalNoise(double px, double py, double cellW, double cellH, int octaves,
                           uint32_t seed, int periodCells = 0) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(px / cellW, py / cellH, periodCells, seed + o * 101);
        norm += amp;
        amp *= 0.5;
        cellW *= 0.5;
        cellH *= 0.5;
        periodCells *= 2;
    }
    return sum / norm;
}

} // namespace assetgen
