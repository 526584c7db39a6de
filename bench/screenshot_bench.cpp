// A screenshot of a play frame: the PNG made of it, as F12 makes it.
//
//   BM_ScreenshotPng   the 1024 x 768 play frame encoded (counter bytes: the
//                      PNG's size)
#include "bench_support.h"
#include "standin/devices/sdl/screenshot.h"

namespace {

void BM_ScreenshotPng(benchmark::State& state) {
    if (!bench::Ready(state))
        return;
    bench::Game::Get().stage(1000.0f);
    DrawFrame();
    const standin::SurfacePixels screen = standin::PixelsOf(backBuffer);
    std::vector<uint8_t> png;
    std::string error;
    for (auto _ : state) {
        if (!standin::EncodePng(screen.pixels, screen.pitch, screen.width, screen.height, &png,
                                &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["bytes"] = double(png.size());
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

} // namespace
