// A device: one object that is every service the stand-in asks of the
// machine (services.h). The SDL device drives a real window; the headless
// device runs the game without one for tests and benchmarks.
#pragma once

#include <standin/services.h>

namespace standin {

class Device : public Display,
               public ReadsAndClock,
               public SoundOutput,
               public MessageBoxes,
               public HostYields {};

// Every service of one device, with `reads` in place of the device's own
// reads and clock when given (a demo recorder or player wrapping them).
Services ServicesOf(Device& device, ReadsAndClock* reads = nullptr);

// Every service from one device; nullptr puts the null parts back.
void SetCurrentDevice(Device* device);

} // namespace standin
