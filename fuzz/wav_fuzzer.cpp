// libFuzzer target: any bytes as a sound file, through the multimedia file
// functions, the WAV reader and the load into a headless sound buffer.
#include "fuzz/harness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::WavHarness harness;
    std::string problem = harness.run(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "wav_fuzzer: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
