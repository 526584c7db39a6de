// libFuzzer target: any bytes as a demo file, through the demo reader.
#include "fuzz/harness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::DemoHarness harness;
    std::string problem = harness.run(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "demo_fuzzer: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
