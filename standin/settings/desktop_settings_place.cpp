// The desktop's settings: the file of settings.h, in the XDG configuration
// folder or where --config says.
#include "settings_place.h"

#include <cstdlib>

namespace standin {

namespace {

class FileSettingsPlace : public SettingsPlace {
  public:
    FileSettingsPlace(const std::string& path, bool onlyShow, std::vector<std::string>* problems)
        : store_(path, problems, !onlyShow) {}

    const Settings& settings() const override { return store_.settings(); }
    bool choosesDisplay() const override { return true; }
    std::string report() const override {
        return SettingsReport(store_.path().empty() ? "(none)" : store_.path(), store_.file());
    }
    bool change(const std::string& name, const std::string& value, std::string* problem) override {
        return store_.change(name, value, problem);
    }
    // Nothing but the game changes the file while it runs.
    void onChanged(std::function<void(const Settings&)>) override {}

  private:
    SettingsStore store_;
};

} // namespace

std::unique_ptr<SettingsPlace> OpenSettingsPlace(const std::string&, const std::string& configPath,
                                                 bool onlyShow,
                                                 std::vector<std::string>* problems) {
    const std::string path =
        configPath.empty()
            ? host::UserSettingsPath()
            : configPath;
    return std::make_unique<FileSettingsPlace>(path, onlyShow, problems);
}

} // namespace standin
