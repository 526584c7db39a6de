// A log of the DirectInput device calls, for tests of the poll order.
#pragma once

#include <string>
#include <vector>

namespace standin {

// Appends "keyboard GetDeviceState", "keyboard Acquire", "mouse GetDeviceState",
// ... while attached; null stops.
void TraceInputCalls(std::vector<std::string>* log);

} // namespace standin
