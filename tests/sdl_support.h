// What the tests of the SDL device start from: the device on SDL's dummy
// video and audio drivers (no display, no sound card), its window open at
// the game's 1024 x 768.
#pragma once

#include <standin/sdl_device.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// Null (and the test failed) when the device could not be opened.
inline std::unique_ptr<standin::SdlDevice> OpenDummySdlDevice(const char* programName) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = std::make_unique<standin::SdlDevice>(programName, true);
    std::string error;
    if (!device->openVideo(&error)) {
        ADD_FAILURE() << "no video with SDL's dummy driver: " << error;
        return nullptr;
    }
    if (!device->openDisplay(1024, 768)) {
        ADD_FAILURE() << "no 1024 x 768 display with SDL's dummy driver";
        return nullptr;
    }
    return device;
}
