// Answers a game's reads from a list of records, one record a pass (see
// input_record.h): the demo player and the headless device's scripts both
// hand the game their records through it.
#pragma once

#include "input_record.h"

#include <cstdint>
#include <vector>

namespace standin {

class RecordedReads {
  public:
    // The first record answers the reads up to the first nextPass(). The
    // records are read where they are: they must outlive the reader.
    explicit RecordedReads(const std::vector<InputRecord>& records) : records_(&records) {
        begin(0);
    }

    // Moves on to the next record, where a pass begins. False when there is
    // none left.
    bool nextPass() {
        begin(index_ + 1);
        return !over();
    }
    bool over() const { return index_ >= records_->size(); }

    // Past its recorded reads, a record goes on giving the last close request
    // (none), focus and loss counts read, no keys and no mouse motion.
    bool closeRequest() {
        uint32_t none = 0;
        return nextOr(closes_, &none) != 0;
    }
    bool focus() { return nextOr(focus_, &lastFocus_) != 0; }
    uint32_t focusLosses() { return nextOr(focusLosses_, &lastFocusLosses_); }
    uint32_t displayLosses() { return nextOr(displayLosses_, &lastDisplayLosses_); }
    // The clock's next step from the read before; false past the recorded ones.
    bool tickStep(uint32_t* step) { return tickSteps_.next(step); }
    void keyboard(uint8_t keys[256]) {
        if (!over() && keyboard_ < (*records_)[index_].keyboards.size())
            FillKeys((*records_)[index_].keyboards[keyboard_++], keys);
        else
            FillKeys({}, keys);
    }
    MouseRead mouse() {
        if (!over() && mouse_ < (*records_)[index_].mice.size())
            return (*records_)[index_].mice[mouse_++];
        return MouseRead();
    }

  private:
    void begin(size_t index) {
        index_ = index;
        keyboard_ = mouse_ = 0;
        if (over()) {
            closes_ = focus_ = focusLosses_ = displayLosses_ = tickSteps_ = RunReader();
            return;
        }
        const InputRecord& record = (*records_)[index];
        closes_ = RunReader(&record.closeRequests);
        focus_ = RunReader(&record.focus);
        focusLosses_ = RunReader(&record.focusLosses);
        displayLosses_ = RunReader(&record.displayLosses);
        tickSteps_ = RunReader(&record.tickSteps);
    }
    static uint32_t nextOr(RunReader& reader, uint32_t* last) {
        uint32_t value;
        if (reader.next(&value))
            *last = value;
        return *last;
    }

    const std::vector<InputRecord>* records_;
    size_t index_ = 0;
    RunReader closes_, focus_, focusLosses_, displayLosses_, tickSteps_;
    size_t keyboard_ = 0, mouse_ = 0;
    uint32_t lastFocus_ = 1, lastFocusLosses_ = 0, lastDisplayLosses_ = 0;
};

} // namespace standin
