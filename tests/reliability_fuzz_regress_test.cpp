// The inputs the fuzz targets once found faults with, replayed through the
// same harness on every test run (and under the sanitizers in the sanitizer
// build): each must now be handled soundly. New findings go into
// tests/data/fuzz-regress/bitmap, .../wav or .../demo under a name that says
// what they hold.
#include "fuzz/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::filesystem::path> Inputs(const char* kind) {
    std::vector<std::filesystem::path> inputs;
    const std::filesystem::path dir =
        std::filesystem::path(KASTELLON_TEST_DATA) / "fuzz-regress" / kind;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

template <class Harness> void ReplayAll(const char* kind) {
    Harness harness;
    const auto inputs = Inputs(kind);
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        std::vector<uint8_t> bytes = Bytes(input);
        EXPECT_EQ(harness.run(bytes.data(), bytes.size()), "") << input.filename();
    }
}

TEST(ReliabilityFuzzRegressTest, Pictures) {
    ReplayAll<fuzz::BitmapHarness>("bitmap");
}

TEST(ReliabilityFuzzRegressTest, Sounds) {
    ReplayAll<fuzz::WavHarness>("wav");
}

TEST(ReliabilityFuzzRegressTest, Demos) {
    ReplayAll<fuzz::DemoHarness>("demo");
}

} // namespace
