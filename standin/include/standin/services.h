// The services the stand-in layer asks of the machine.
//
// Each service is a small interface of its own (display.h,
// reads_and_clock.h, sound_output.h, message_boxes.h, host_yields.h) with a
// null part that does nothing. The stand-in's DirectDraw, DirectInput,
// DirectSound and Windows calls ask the current part of the service they
// need. A program puts the parts together before WinMain runs: usually one
// device for all of them (device.h), with a demo recorder or player in
// place of its reads and clock.
#pragma once

#include <standin/display.h>
#include <standin/host_yields.h>
#include <standin/message_boxes.h>
#include <standin/reads_and_clock.h>
#include <standin/sound_output.h>

namespace standin {

// The parts the stand-in uses. A part left out is the service's null part.
struct Services {
    Display* display = nullptr;
    ReadsAndClock* reads = nullptr;
    SoundOutput* sound = nullptr;
    MessageBoxes* boxes = nullptr;
    HostYields* yields = nullptr;
};

// Set by main or by a test before WinMain runs; SetServices({}) puts the
// null parts back.
void SetServices(const Services& services);

Display& CurrentDisplay();
ReadsAndClock& CurrentReads();
SoundOutput& CurrentSound();
MessageBoxes& CurrentBoxes();
// Tells the current host that a file (or the next part of a large one) is
// about to be read.
void LoadingFile();

} // namespace standin
