#include "web_settings.h"

#include <standin/sdl_device.h>

#include <emscripten.h>

#include <cstdio>
#include <vector>

namespace standin {

namespace {

// The stored text into `buffer` (when given); returns the bytes it needs.
EM_JS(int, kastellon_stored_settings, (char* buffer, int size), {
    var text = "";
    try {
        text = localStorage.getItem("kastellon-settings") || "";
    } catch (e) {
        // Storage refused (a private window): the defaults.
    }
    if (buffer)
        stringToUTF8(text, buffer, size);
    return lengthBytesUTF8(text) + 1;
});

EM_JS(void, kastellon_show_settings_problems, (const char* text), {
    var out = document.getElementById("settings-problems");
    if (out)
        out.textContent = UTF8ToString(text);
});

SdlDevice* appliedDevice = nullptr;
std::string appliedProgram;

} // namespace

Settings PageSettings(const std::string& programName) {
    std::vector<char> text(size_t(kastellon_stored_settings(nullptr, 0)));
    kastellon_stored_settings(text.data(), int(text.size()));
    std::vector<std::string> problems;
    const SettingsFile file = SettingsFile::Parse("settings", text.data(), &problems);
    std::string shown;
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), problem.c_str());
        shown += (shown.empty() ? "" : "\n") + problem;
    }
    kastellon_show_settings_problems(shown.c_str());
    return file.settings();
}

void ApplyPageSettingsTo(SdlDevice* device, const std::string& programName) {
    appliedDevice = device;
    appliedProgram = programName;
}

} // namespace standin

// Called by the page when its Settings dialog has stored a change.
extern "C" EMSCRIPTEN_KEEPALIVE void kastellon_settings_changed() {
    if (standin::appliedDevice)
        standin::appliedDevice->applySettings(standin::PageSettings(standin::appliedProgram));
}
