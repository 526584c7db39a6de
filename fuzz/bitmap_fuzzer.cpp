// libFuzzer target: any bytes as a picture file, through the bitmap utility
// and the keyed, opaque and stretched blits the game makes with a picture.
#include "fuzz/harness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::BitmapHarness harness;
    std::string problem = harness.run(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "bitmap_fuzzer: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
