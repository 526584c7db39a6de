// The player's settings in the browser: the page's local storage holds the
// same `name = value` lines as the settings file on the desktop (under the
// key "kastellon-settings"), written by the page's Settings dialog. There is
// no file and no display mode: the page decides how the picture is shown.
#include "settings_place.h"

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

// Sets the line of `name` in the stored text to `value` (or adds one).
EM_JS(void, kastellon_store_setting, (const char* name, const char* value), {
    var key = UTF8ToString(name);
    var line = key + " = " + UTF8ToString(value);
    try {
        var lines = (localStorage.getItem("kastellon-settings") || "").split("\n");
        var found = false;
        for (var i = 0; i < lines.length; i++) {
            var hash = lines[i].indexOf("#");
            var at = lines[i].indexOf("=");
            if (at >= 0 && (hash < 0 || at < hash) && lines[i].slice(0, at).trim() == key) {
                lines[i] = line;
                found = true;
            }
        }
        if (!found) {
            if (lines.length && lines[lines.length - 1] == "")
                lines.pop();
            lines.push(line, "");
        }
        localStorage.setItem("kastellon-settings", lines.join("\n"));
    } catch (e) {
        // Storage refused (a private window): kept until the page closes.
    }
});

EM_JS(void, kastellon_show_settings_problems, (const char* text), {
    var out = document.getElementById("settings-problems");
    if (out)
        out.textContent = UTF8ToString(text);
});

class PageSettingsPlace;
// The place the page's dialog reports its changes to.
PageSettingsPlace* openPlace = nullptr;

class PageSettingsPlace : public SettingsPlace {
  public:
    PageSettingsPlace(const std::string& programName, std::vector<std::string>* problems)
        : programName_(programName) {
        read(problems);
        openPlace = this;
    }
    ~PageSettingsPlace() override { openPlace = nullptr; }

    const Settings& settings() const override { return file_.settings(); }
    bool choosesDisplay() const override { return false; }
    std::string report() const override { return SettingsReport("the page's storage", file_); }
    // The page decides the display itself; anything else is stored as the
    // dialog stores it.
    bool change(const std::string& name, const std::string& value, std::string*) override {
        if (name != "display")
            kastellon_store_setting(name.c_str(), value.c_str());
        return true;
    }
    void onChanged(std::function<void(const Settings&)> changed) override {
        changed_ = std::move(changed);
    }

    // The dialog stored a change: read again, each fault one line on
    // standard error (the browser's console), and applied.
    void dialogChanged() {
        std::vector<std::string> problems;
        read(&problems);
        for (const std::string& problem : problems)
            std::fprintf(stderr, "%s: %s\n", programName_.c_str(), problem.c_str());
        if (changed_)
            changed_(file_.settings());
    }

  private:
    // Reads the stored lines; the faults are shown in the dialog too.
    void read(std::vector<std::string>* problems) {
        std::vector<char> text(size_t(kastellon_stored_settings(nullptr, 0)));
        kastellon_stored_settings(text.data(), int(text.size()));
        const size_t before = problems->size();
        file_ = SettingsFile::Parse("settings", text.data(), problems);
        std::string shown;
        for (size_t i = before; i < problems->size(); ++i)
            shown += (shown.empty() ? "" : "\n") + (*problems)[i];
        kastellon_show_settings_problems(shown.c_str());
    }

    std::string programName_;
    SettingsFile file_;
    std::function<void(const Settings&)> changed_;
};

} // namespace

std::unique_ptr<SettingsPlace> OpenSettingsPlace(const std::string& programName, const std::string&,
                                                 bool, std::vector<std::string>* problems) {
    return std::make_unique<PageSettingsPlace>(programName, problems);
}

} // namespace standin

// Called by the page when its Settings dialog has stored a change.
extern "C" EMSCRIPTEN_KEEPALIVE void kastellon_settings_changed() {
    if (standin::openPlace)
        standin::openPlace->dialogChanged();
}
