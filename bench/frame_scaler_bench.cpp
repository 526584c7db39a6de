// The SDL device's own scaler alone: a 1024 x 768 frame into the 1440 x 1080
// picture area of a 1920 x 1080 window's pixels, through every path this
// machine runs (portable, sse2, avx2, avx512).
//
//   BM_FrameScaler/changed/PATH  every row differs from the frame before (as
//                                when the panorama pans): a whole scale
//   BM_FrameScaler/same/PATH     the frame before again: the comparison only
//   BM_FrameScaler/one-to-one/PATH  a changed frame into a 1024 x 768 window
//   BM_FrameScaler/memcpy        the window's bytes written once (the floor)
#include "standin/devices/sdl/frame_scaler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using standin::FrameScaler;
using Path = standin::FrameScaler::Path;

constexpr int kSourceWidth = 1024, kSourceHeight = 768;

// Two frames of smooth colour with some detail, the second the first moved
// four pixels to the left, as a pan moves the panorama.
struct Frames {
    std::vector<uint16_t> first, second;
    Frames() : first(size_t(kSourceWidth + 4) * kSourceHeight), second(first.size()) {
        std::mt19937 random(3);
        std::vector<uint16_t> wide((size_t(kSourceWidth) + 4) * kSourceHeight);
        for (int y = 0; y < kSourceHeight; ++y)
            for (int x = 0; x < kSourceWidth + 4; ++x)
                wide[size_t(y) * (kSourceWidth + 4) + x] =
                    uint16_t(((x / 40) % 32) << 11 | ((y / 12) % 64) << 5 |
                             ((x + y) / 32 + random() % 3) % 32);
        for (int y = 0; y < kSourceHeight; ++y) {
            std::memcpy(&first[size_t(y) * kSourceWidth], &wide[size_t(y) * (kSourceWidth + 4)],
                        kSourceWidth * 2);
            std::memcpy(&second[size_t(y) * kSourceWidth],
                        &wide[size_t(y) * (kSourceWidth + 4) + 4], kSourceWidth * 2);
        }
    }
};

const Frames& TheFrames() {
    static const Frames frames;
    return frames;
}

enum class Kind { Changed, Same, OneToOne };

void Run(benchmark::State& state, Path path, Kind kind) {
    const Frames& frames = TheFrames();
    const bool oneToOne = kind == Kind::OneToOne;
    const int windowWidth = oneToOne ? 1024 : 1920, windowHeight = oneToOne ? 768 : 1080;
    const int areaWidth = oneToOne ? 1024 : 1440, areaX = (windowWidth - areaWidth) / 2;
    std::vector<uint32_t> window(size_t(windowWidth) * windowHeight, 0);
    FrameScaler scaler(path);
    scaler.resize(kSourceWidth, kSourceHeight, areaWidth, windowHeight);
    uint32_t* area = window.data() + areaX;
    scaler.scale(frames.first.data(), kSourceWidth, area, windowWidth * 4);
    bool second = true;
    for (auto _ : state) {
        const std::vector<uint16_t>& frame =
            kind == Kind::Same || !second ? frames.first : frames.second;
        FrameScaler::Band band = scaler.scale(frame.data(), kSourceWidth, area, windowWidth * 4);
        benchmark::DoNotOptimize(band);
        benchmark::ClobberMemory();
        second = !second;
    }
    state.SetItemsProcessed(state.iterations());
}

void Floor(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(1440) * 1080, 0x123456), window(size_t(1920) * 1080, 0);
    for (auto _ : state) {
        for (int y = 0; y < 1080; ++y)
            std::memcpy(&window[size_t(y) * 1920 + 240], &from[size_t(y) * 1440], 1440 * 4);
        benchmark::ClobberMemory();
    }
}

// Registered at start-up: each kind through each path.
const bool kRegistered = [] {
    for (Path path : FrameScaler::Paths()) {
        const std::string name = FrameScaler::PathName(path);
        benchmark::RegisterBenchmark(("BM_FrameScaler/changed/" + name).c_str(), Run, path,
                                     Kind::Changed)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_FrameScaler/same/" + name).c_str(), Run, path, Kind::Same)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_FrameScaler/one-to-one/" + name).c_str(), Run, path,
                                     Kind::OneToOne)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_FrameScaler/memcpy", Floor)->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
