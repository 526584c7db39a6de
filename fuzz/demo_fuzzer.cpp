// libFuzzer target: any bytes as a demo file, through the demo reader. A
// demo it accepts must write out as it was read: each record formatted and
// read again gives the same record.
#include "standin/devices/input/demo_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::Demo demo;
    std::string error;
    if (!standin::ParseDemo(std::string(reinterpret_cast<const char*>(data), size), &demo,
                            &error)) {
        if (error.empty() || error.find('\n') != std::string::npos) {
            std::fprintf(stderr, "demo_fuzzer: a refusal is not one line: \"%s\"\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    for (const standin::InputRecord& record : demo.records) {
        standin::InputRecord again;
        if (!standin::ParseRecord(standin::FormatRecord(record), &again, &error) ||
            !(again == record)) {
            std::fprintf(stderr, "demo_fuzzer: a record does not read back as written: %s\n",
                         standin::FormatRecord(record).c_str());
            std::abort();
        }
    }
    return 0;
}
