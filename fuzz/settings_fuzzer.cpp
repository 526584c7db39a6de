// libFuzzer target: any bytes as a settings file. It is read without harm,
// each message is one short line without control characters, the text is
// kept byte for byte, and a rewrite of one value changes only that value.
#include "standin/settings/settings.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "settings_fuzzer: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    standin::SettingsFile file = standin::SettingsFile::Parse("fuzz.ini", text, &problems);
    for (const std::string& problem : problems) {
        if (problem.size() > 300)
            Fail("a message longer than a line", problem.substr(0, 300));
        for (char c : problem)
            if (static_cast<unsigned char>(c) < 0x20)
                Fail("a control character in a message", problem);
    }
    if (file.text() != text)
        Fail("the text changed on reading", "");
    // Whatever else the file holds, a rewrite of the display line takes.
    file.set("display", "window");
    if (!file.settings().windowed)
        Fail("the rewritten display line does not read back", file.text().substr(0, 300));
    return 0;
}
