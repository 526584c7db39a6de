// The play frame of the desktop benchmark (BM_PlayFrame in
// bench/frame_bench.cpp) timed in the browser: the game's DrawFrame on the
// headless device with the generated pictures loaded as start-up loads
// them, every soldier standing, the moving state put back before each frame,
// at the pans 0, -1000 and -1970. Built with the page's compiler flags.
// Prints one line per pan: "BM_PlayFrame/PAN MEDIAN_US MIN_US".
#include "bench/bench_support.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

int main() {
    bench::Game& game = bench::Game::Get();
    if (!game.ready()) {
        std::printf("error: %s\n", game.error.c_str());
        return 1;
    }
    const int pans[] = {0, -1000, -1970};
    for (int pan : pans) {
        for (int i = 0; i < 30; ++i) { // warm-up
            game.stage(float(pan));
            DrawFrame();
        }
        // Eleven batches of 40 frames; the median batch's time per frame.
        std::vector<double> perFrame;
        for (int batch = 0; batch < 11; ++batch) {
            double start = emscripten_get_now();
            for (int i = 0; i < 40; ++i) {
                game.stage(float(pan));
                DrawFrame();
            }
            perFrame.push_back((emscripten_get_now() - start) * 1000.0 / 40);
        }
        std::sort(perFrame.begin(), perFrame.end());
        std::printf("BM_PlayFrame/%d %.1f %.1f\n", pan, perFrame[perFrame.size() / 2],
                    perFrame.front());
    }
    return 0;
}
