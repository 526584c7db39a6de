#include <standin/device.h>
#include <standin/fail.h>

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

void Unsupported(const char* function, const char* what) {
    std::fprintf(stderr, "stand-in: %s: %s\n", function, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace standin
