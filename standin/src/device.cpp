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

void SetCurrentDevice(Device* device) {
    currentDevice = device;
}

void Device::replaceFile(const std::string& name, const std::string& with) {
    if (with.empty())
        replacements_.erase(name);
    else
        replacements_[name] = with;
}

std::string Device::fileFor(const std::string& name) const {
    auto found = replacements_.find(name);
    return found == replacements_.end() ? name : found->second;
}

std::string FileFor(const char* name) {
    return currentDevice ? currentDevice->fileFor(name) : std::string(name);
}

void Unsupported(const char* function, const char* what) {
    std::fprintf(stderr, "stand-in: %s: %s\n", function, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace standin
