// The blitter's pixel routines alone, on the game's own pictures drawn into
// the back buffer, through every path this machine runs (portable, sse2,
// avx2), each beside a memcpy of the same rows (the floor).
//
//   BM_Pixels/CASE/PATH   PATH: a pixel path, or memcpy
#include "bench_support.h"

#include "standin/src/pixels.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace {

using standin::PixelRect;
using standin::StretchJob;

struct Case {
    const char* name;
    LPDIRECTDRAWSURFACE* picture; // null: a colour fill
    PixelRect place;
    bool keyed;
};

// The same job as a blit of `c` onto the back buffer would make.
StretchJob JobFor(const Case& c) {
    standin::SurfacePixels target = standin::PixelsOf(backBuffer);
    standin::SurfacePixels source = standin::PixelsOf(*c.picture);
    StretchJob job;
    job.target = target.pixels;
    job.targetPitch = target.pitch;
    job.place = c.place;
    job.visible = standin::Intersect(c.place, {0, 0, target.width, target.height});
    job.source = source.pixels;
    job.sourcePitch = source.pitch;
    job.sourceWidth = source.width;
    job.sourceHeight = source.height;
    job.keyed = c.keyed;
    job.keyLow = static_cast<uint16_t>(colorKey.dwColorSpaceLowValue);
    job.keyHigh = static_cast<uint16_t>(colorKey.dwColorSpaceHighValue);
    return job;
}

// `path` null: the memcpy floor.
void Run(benchmark::State& state, const Case& c, const standin::PixelPath* path) {
    if (!bench::Ready(state))
        return;
    standin::SurfacePixels target = standin::PixelsOf(backBuffer);
    PixelRect visible = standin::Intersect(c.place, {0, 0, target.width, target.height});
    const size_t rowBytes = size_t(visible.width()) * 2;
    std::function<void()> work;
    if (!path) {
        // Each row from the picture's memory when there is one, else from a spare row.
        static std::vector<uint16_t> spare(4096, 0x1234);
        const uint16_t* source = spare.data();
        int sourcePitch = 0;
        if (c.picture) {
            standin::SurfacePixels pixels = standin::PixelsOf(*c.picture);
            if (pixels.width >= visible.width() && pixels.height >= visible.height()) {
                source = pixels.pixels;
                sourcePitch = pixels.pitch;
            }
        }
        work = [=] {
            for (int y = 0; y < visible.height(); ++y)
                std::memcpy(target.pixels + size_t(visible.top + y) * target.pitch + visible.left,
                            source + size_t(y) * sourcePitch, rowBytes);
        };
    } else if (!c.picture) {
        const standin::PixelPath chosen = *path;
        work = [=] {
            standin::FillPixelsWith(chosen, target.pixels, target.pitch, visible, 0x3186);
        };
    } else {
        StretchJob job = JobFor(c);
        const standin::PixelPath chosen = *path;
        work = [=] { standin::DrawPixelsWith(chosen, job); };
    }
    for (auto _ : state) {
        work();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rowBytes) * visible.height());
}

const Case kCases[] = {
    {"opaque_sky_600x468", &imgHimmel, {100, 100, 700, 568}, false},
    {"keyed_wall_202x348", &imgMauerLinks, {300, 200, 502, 548}, true},
    {"keyed_rifle_400x103", &imgGewehr, {312, 665, 712, 768}, true},
    {"keyed_soldier_64x191", &imgSoldatBlauVorne, {500, 400, 564, 591}, true},
    {"stretched_sky_to_1024x768", &imgHimmel, {0, 0, 1024, 768}, false},
    {"stretched_keyed_wall_x1.5", &imgMauerLinks, {300, 100, 603, 622}, true},
    {"fill_1024x768", nullptr, {0, 0, 1024, 768}, false},
};

// Registered at start-up: every case through each path and as memcpy.
const bool kRegistered = [] {
    static const std::vector<standin::PixelPath> paths = standin::PixelPathsOfThisMachine();
    for (const Case& c : kCases) {
        std::string prefix = std::string("BM_Pixels/") + c.name + "/";
        for (const standin::PixelPath& path : paths)
            benchmark::RegisterBenchmark((prefix + standin::PixelPathName(path)).c_str(), Run, c,
                                         &path)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((prefix + "memcpy").c_str(), Run, c, nullptr)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
