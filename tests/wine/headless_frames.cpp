// Runs the game on the headless device from the current directory through the
// session of the Wine test and writes three of its frames as PPM pictures: the
// title screen as it first shows; the first play frame after the crosshair is
// moved 100 pixels up onto Start and clicked there; and the credits, reached
// by Escape, 100 pixels down onto Quit and a click. The Wine test compares
// screenshots of the Windows build with them.
#include <windows.h>
#include <dinput.h>

#include "shell/shell.h"

#include <standin/headless_device.h>
#include <standin/pixel_convert.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes the frame as a binary PPM, each pixel widened to 8-bit channels.
bool WritePpm(const std::string& path, const std::vector<uint16_t>& pixels, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::vector<unsigned char> row(width * 3);
    std::vector<uint32_t> wide(width);
    for (int y = 0; y < height; ++y) {
        standin::ExpandToXrgb8888(pixels.data() + size_t(y) * width, wide.data(), width);
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = (unsigned char)(wide[x] >> 16);
            row[x * 3 + 1] = (unsigned char)(wide[x] >> 8);
            row[x * 3 + 2] = (unsigned char)wide[x];
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: %s TITLE.ppm PLAY.ppm CREDITS.ppm (run in the game's data folder)\n",
                     argv[0]);
        return 2;
    }
    const std::string titlePath = argv[1], playPath = argv[2], creditsPath = argv[3];

    standin::HeadlessDevice device;
    device.desktopWidth = 1024;
    device.desktopHeight = 768;
    standin::SetCurrentDevice(&device);

    bool written = true, reachedCredits = false;
    auto write = [&](const std::string& path) {
        written = WritePpm(path, device.lastFrame(), device.frameWidth(), device.frameHeight()) &&
                  written;
    };
    // Each presented frame sets the input that the next pass's poll reads.
    // The menu pass that takes a click on Start or Quit flips once more after
    // leaving the menu, so the frame wanted is the second one after the click.
    int playFrames = 0, menuFramesAfterPlay = 0, quitFrames = 0;
    device.onPresent = [&](int frame) {
        if (frame > 200)
            standin::HeadlessDevice::stop();
        if (programRunning == 0) {
            if (++quitFrames == 2) {
                write(creditsPath);
                reachedCredits = true;
                standin::HeadlessDevice::stop();
            }
        } else if (gameRunning == 1) {
            if (++playFrames == 2) {
                write(playPath);
                device.keyDown(DIK_ESCAPE);
            }
        } else if (playFrames == 0) {
            // The title menu: up onto Start, then a click.
            if (frame == 1) {
                write(titlePath);
                device.moveMouse(0, -100);
            }
            device.setButton(frame == 2);
        } else {
            // The play frame that took Escape, then the menu again: down onto
            // Quit once the menu polls for itself, then a click.
            ++menuFramesAfterPlay;
            device.keyUp(DIK_ESCAPE);
            if (menuFramesAfterPlay == 2)
                device.moveMouse(0, 100);
            device.setButton(menuFramesAfterPlay == 3);
        }
    };

    try {
        WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    } catch (const standin::HeadlessStop&) {
    }
    standin::SetCurrentDevice(nullptr);

    for (const std::string& text : device.messageBoxes())
        std::fprintf(stderr, "message box: %s\n", text.c_str());
    if (!written) {
        std::fprintf(stderr, "could not write the frames\n");
        return 1;
    }
    if (!reachedCredits) {
        std::fprintf(stderr, "the session did not reach the credits (%d frames)\n",
                     device.presentedFrames());
        return 1;
    }
    return 0;
}
