#include <standin/device.h>
#include <standin/fail.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace standin {

namespace {
Device* currentDevice = nullptr;
}

Device* CurrentDevice() {
    if (!currentDevice)
        Unsupported("CurrentDevice", "no device has been set before the program started");
    return currentDevice;
}

void LoadingFile() {
    if (currentDevice)
        currentDevice->loadingFile();
}

void SetCurrentDevice(Device* device) {
    currentDevice = device;
}

int64_t Device::calendarSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace standin

// The C library's time() (c_library.c) asks here: the current device, or the
// system's clock before a device is set.
extern "C" int64_t StandinCalendarSeconds(void) {
    using namespace std::chrono;
    if (standin::Device* device = standin::currentDevice)
        return device->calendarSeconds();
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

namespace standin {

void Unsupported(const char* function, const char* what) {
    std::fprintf(stderr, "stand-in: %s: %s\n", function, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace standin
