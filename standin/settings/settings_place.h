// Where the player's settings live: on the desktop a file (settings.h's
// SettingsStore), in the browser the page's local storage. The build picks
// the part (desktop_settings_place.cpp or web_settings.cpp); main() opens
// it and knows neither.
#pragma once

#include "settings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace standin {

class SettingsPlace {
  public:
    virtual ~SettingsPlace() = default;

    // The settings as read when it was opened, or last changed.
    virtual const Settings& settings() const = 0;
    // Whether the settings choose the display mode (the page decides it
    // itself).
    virtual bool choosesDisplay() const = 0;
    // The lines --settings prints: where the settings are, then every
    // setting's value and where it came from.
    virtual std::string report() const = 0;
    // Keeps a value the game changed (Alt+Return's display). False with one
    // line in `problem` when it cannot be kept; "" when there is nothing to
    // say.
    virtual bool change(const std::string& name, const std::string& value,
                        std::string* problem) = 0;
    // `changed` is called with the new settings whenever they are changed
    // from outside the game (the page's Settings dialog); null: no longer.
    virtual void onChanged(std::function<void(const Settings&)> changed) = 0;
};

// Opens the settings where the build keeps them. `configPath` is --config's
// file ("" for the usual place); `onlyShow` (--settings) writes nothing.
// Each fault is one line in `problems`.
std::unique_ptr<SettingsPlace> OpenSettingsPlace(const std::string& programName,
                                                 const std::string& configPath, bool onlyShow,
                                                 std::vector<std::string>* problems);

// The report lines for the settings of `file`, read from `where`.
std::string SettingsReport(const std::string& where, const SettingsFile& file);

} // namespace standin
