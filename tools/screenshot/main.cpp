// Renders chosen moments of the game through the headless device to PNG
// files: the title, the instructions, and play at both ends of the panorama
// with soldiers down, the crate falling and a meerkat shot.
// Run it from a directory holding the game's pictures and sounds:
//   kastellon-screenshot OUTDIR
#include <windows.h>

#include "shell/shell.h"

#include <standin/headless_device.h>
#include <standin/pixel_convert.h>

#include <cairo.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

bool WritePng(const std::vector<uint16_t>& frame, int width, int height, const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Cairo's RGB24 ignores the top byte, which holds the alpha here.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        standin::ExpandToXrgb8888(frame.data() + size_t(y) * width, row, width);
    }
    cairo_surface_mark_dirty(surface);
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

// One scripted step: what to do before the mouse read of a given frame.
struct Step {
    std::function<void(standin::HeadlessDevice&)> input;
    const char* capture; // file name of the frame this step's pass shows, or null
};

// Stages a moment of play: soldiers down, the crate half way, a meerkat shot.
void StagePlay(float pan) {
    scrollX = pan;
    backRowAlive[pan == 0 ? 1 : 14] = 0;
    middleRowAlive[pan == 0 ? 2 : 9] = 0;
    crateWorldX = pan == 0 ? 640 : 3300;
    crateY = 250;
    meerkatY[pan == 0 ? 0 : 2] = pan == 0 ? 563 : 471;
    meerkatDeathTimer[pan == 0 ? 0 : 2] = 20;
    score = pan == 0 ? 130 : 1270;
    ammo = pan == 0 ? 27 : 12;
    crosshairX = pan == 0 ? 560 : 300;
    crosshairY = pan == 0 ? 250 : 280;
    for (int i = 0; i < 6; ++i) {
        holeX[i] = (pan == 0 ? 300 : 2600) + 37 * i;
        holeY[i] = 330 + 23 * (i % 3);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kastellon-screenshot OUTDIR (run from the game's data)\n");
        return 2;
    }
    std::string out = argv[1];
    standin::HeadlessDevice device;
    device.audioAvailable = false;
    standin::SetCurrentDevice(&device);

    // Each pass of a screen reads the mouse once; the steps script those reads.
    std::vector<Step> steps = {
        {nullptr, "title.png"},
        {[](auto& d) { d.moveMouse(0, -10); }, nullptr}, // onto Instructions
        {[](auto& d) { d.setButton(true); }, nullptr},
        {[](auto& d) { d.setButton(false); }, nullptr}, // opens the instructions
        {nullptr, "instructions.png"},
        {[](auto& d) { d.moveMouse(-400, 364); }, nullptr}, // onto Back
        {[](auto& d) { d.setButton(true); }, nullptr},
        {[](auto& d) { d.setButton(false); }, nullptr},     // back to the title
        {[](auto& d) { d.moveMouse(400, -454); }, nullptr}, // onto Start
        {[](auto& d) { d.setButton(true); }, nullptr},
        {[](auto& d) { d.setButton(false); }, nullptr}, // a game begins
        {nullptr, nullptr},
        {[](auto&) { StagePlay(0); }, "play-left.png"},
        {[](auto&) { StagePlay(-1970); }, "play-right.png"},
    };
    std::string pending;
    int failures = 0;
    int written = 0;
    device.onMouseRead = [&](int reads) {
        if (reads >= int(steps.size()))
            standin::HeadlessDevice::stop();
        if (steps[reads].input)
            steps[reads].input(device);
        if (steps[reads].capture)
            pending = steps[reads].capture;
    };
    device.onPresent = [&](int) {
        if (pending.empty())
            return;
        std::string path = out + "/" + pending;
        if (!WritePng(device.lastFrame(), device.frameWidth(), device.frameHeight(), path)) {
            std::fprintf(stderr, "kastellon-screenshot: cannot write %s\n", path.c_str());
            ++failures;
        } else {
            ++written;
        }
        pending.clear();
    };
    try {
        WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    } catch (const standin::HeadlessStop&) {
    }
    standin::SetCurrentDevice(nullptr);
    int wanted = 0;
    for (const Step& step : steps)
        wanted += step.capture != nullptr;
    if (written != wanted) {
        std::fprintf(stderr, "kastellon-screenshot: wrote %d of %d pictures\n", written, wanted);
        return 1;
    }
    return failures ? 1 : 0;
}
