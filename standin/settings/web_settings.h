// The player's settings in the browser: the page's local storage holds the
// same `name = value` lines as the settings file on the desktop (under the
// key "kastellon-settings"), written by the page's Settings dialog. There is
// no file and no display mode: the page decides how the picture is shown.
#pragma once

#include "settings.h"

#include <string>

namespace standin {

class SdlDevice;

// The stored lines, read into settings; each fault is one line on standard
// error (the browser's console) and shown in the dialog.
Settings PageSettings(const std::string& programName);

// From now on, each change the dialog makes is applied to `device` at once
// (null: no longer).
void ApplyPageSettingsTo(SdlDevice* device, const std::string& programName);

} // namespace standin
