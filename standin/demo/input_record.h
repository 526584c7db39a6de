// What the game read from the device in one pass of its loops, as plain
// data: the close requests, the focus and the losses it looked at, the clock
// values, and every keyboard and mouse read as the input mapper gave them.
// A stream of records headed by the seed and the start options is a demo
// (demo_file.h): a recording device writes it from the live device, a
// playing device hands it back read by read, so the game takes the same
// path again.
//
// A pass begins where the game looks at the window's messages (the device's
// pumpEvents); the first record holds what start-up read before that.
#pragma once

#include <standin/input_reads.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace standin {

// `count` reads in a row that gave `value`.
struct Run {
    uint32_t value = 0;
    uint32_t count = 0;
    bool operator==(const Run& other) const { return value == other.value && count == other.count; }
};
using Runs = std::vector<Run>;

// One more read that gave `value`.
inline void AddRead(Runs& runs, uint32_t value) {
    if (!runs.empty() && runs.back().value == value)
        ++runs.back().count;
    else
        runs.push_back(Run{value, 1});
}

// How many reads the runs hold.
inline uint64_t ReadCount(const Runs& runs) {
    uint64_t count = 0;
    for (const Run& run : runs)
        count += run.count;
    return count;
}

// Hands back the reads of a list of runs one by one.
class RunReader {
  public:
    explicit RunReader(const Runs* runs = nullptr) : runs_(runs) {}
    bool next(uint32_t* value) {
        while (runs_ && run_ < runs_->size()) {
            const Run& run = (*runs_)[run_];
            if (used_ < run.count) {
                ++used_;
                *value = run.value;
                return true;
            }
            ++run_;
            used_ = 0;
        }
        return false;
    }

  private:
    const Runs* runs_;
    size_t run_ = 0;
    uint32_t used_ = 0;
};

struct InputRecord {
    Runs closeRequests; // takeCloseRequest: 1 when the window was asked to close
    Runs focus;         // hasFocus: 1 while the window has the focus
    Runs focusLosses;   // focusLosses: the count so far
    Runs displayLosses; // displayLosses: the count so far
    // Each clock read as the milliseconds since the read before it (the
    // first read of a demo: since 0), so a pass spinning on the clock is a
    // run or two.
    Runs tickSteps;
    // Each keyboard read: the key codes it gave down, in increasing order.
    std::vector<std::vector<uint8_t>> keyboards;
    std::vector<MouseRead> mice;

    bool operator==(const InputRecord& other) const;
};

inline bool operator==(const MouseRead& a, const MouseRead& b) {
    return a.dx == b.dx && a.dy == b.dy && a.leftDown == b.leftDown;
}

inline bool InputRecord::operator==(const InputRecord& other) const {
    return closeRequests == other.closeRequests && focus == other.focus &&
           focusLosses == other.focusLosses && displayLosses == other.displayLosses &&
           tickSteps == other.tickSteps && keyboards == other.keyboards && mice == other.mice;
}

// The keys a keyboard read gave down, and the read they make again.
std::vector<uint8_t> KeysDown(const uint8_t keys[256]);
void FillKeys(const std::vector<uint8_t>& down, uint8_t keys[256]);

} // namespace standin
