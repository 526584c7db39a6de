// The SDL device's present step per frame: the 1024 x 768 RGB565 picture
// uploaded into the texture and copied, scaled, onto the window. Needs an X
// display (scripts/bench.sh starts Xvfb); vsync is switched off so that the
// work is measured and not the wait for the blank. Times are real time, and
// CPU time of the whole process (renderer threads included).
#include <standin/sdl_device.h>

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One device for the whole process, opened on first use: SDL's video
// does not come back in a process once it has been shut down.
standin::SdlDevice* OpenDevice(std::string* error) {
    static standin::SdlDevice* device = nullptr;
    static std::string failure;
    if (!device && failure.empty()) {
        const char* display = std::getenv("DISPLAY");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        auto* opened = new standin::SdlDevice("kastellon_bench");
        if (!display || !*display)
            failure = "no X display (scripts/bench.sh runs this under Xvfb)";
        else if (!opened->openDisplay(1024, 768))
            failure = "the SDL device could not open its window";
        else
            device = opened;
    }
    *error = failure;
    return device;
}

void BM_SdlPresent(benchmark::State& state) {
    std::string error;
    standin::SdlDevice* device = OpenDevice(&error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Two different frames, as a game alternates its buffers.
    std::vector<uint16_t> frames[2];
    for (int f = 0; f < 2; ++f) {
        frames[f].resize(1024 * 768);
        for (size_t i = 0; i < frames[f].size(); ++i)
            frames[f][i] = static_cast<uint16_t>(i * 2654435761u >> (8 + f));
    }
    int which = 0;
    for (auto _ : state) {
        device->present(frames[which].data(), 1024, 1024, 768);
        which ^= 1;
    }
    // The renderer SDL chose, as the label.
    for (Uint32 id = 1; id < 16; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
        SDL_RendererInfo info;
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
            state.SetLabel(info.name);
            break;
        }
    }
    int width = 0, height = 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    }
    state.counters["desktop_width"] = width;
    state.counters["desktop_height"] = height;
}
BENCHMARK(BM_SdlPresent)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
