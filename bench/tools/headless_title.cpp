// Runs the game on the headless device up to its first presented frame (the
// title menu) and ends there; run from a directory holding the pictures and
// sounds. Writes the CLOCK_MONOTONIC time of that frame in nanoseconds to the
// file descriptor KASTELLON_FIRST_FRAME_FD (see kastellon-startup), or to
// standard output when it is not set.
#include <windows.h>

#include <standin/headless_device.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
    standin::HeadlessDevice device;
    device.captureAudio = false;
    standin::SetCurrentDevice(&device);
    device.onPresent = [](int) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::string line = std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec) + "\n";
        const char* fd = std::getenv("KASTELLON_FIRST_FRAME_FD");
        if (write(fd ? std::atoi(fd) : 1, line.data(), line.size()) < 0)
            std::perror("kastellon-headless-title");
        standin::HeadlessDevice::stop();
    };
    try {
        WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    } catch (const standin::HeadlessStop&) {
        standin::SetCurrentDevice(nullptr);
        return 0;
    }
    standin::SetCurrentDevice(nullptr);
    std::fprintf(stderr, "kastellon-headless-title: the game ended without showing a frame\n");
    return 1;
}
