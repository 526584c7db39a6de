// What the tests of the SDL device start from: the device on SDL's dummy
// video and audio drivers (no display, no sound card), its window open at
// the game's 1024 x 768.
#pragma once

#include <standin/sdl_device.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// Null (and the test failed) when the device could not be opened. With
// `time`, the device's clock reads the test's time.
inline std::unique_ptr<standin::SdlDevice>
OpenDummySdlDevice(const char* programName, standin::SdlDevice::TimeSource time = {}) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = std::make_unique<standin::SdlDevice>(programName, true, std::move(time));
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

// Plugs in a virtual controller in the standard layout (its joystick
// buttons and axes numbered as SDL's controller buttons and axes) and opens
// its joystick; null (and the test failed) when SDL refused.
inline SDL_Joystick* PlugVirtualPad() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        ADD_FAILURE() << "no virtual pad: " << SDL_GetError();
        return nullptr;
    }
    EXPECT_TRUE(SDL_IsGameController(index));
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    EXPECT_NE(pad, nullptr) << SDL_GetError();
    return pad;
}

// Closes a pad PlugVirtualPad plugged in, and unplugs it.
inline void UnplugVirtualPad(SDL_Joystick* pad) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id)
            SDL_JoystickDetachVirtual(i);
}
