// When a screen that changes only with input may wait for it: the rule the
// SDL device follows on the desktop and in the page alike.
#include "standin/pacing/idle_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Present {
    bool sameFrame, input, inputScreen, controllers;
};

// The combination the cases expect to count towards waiting: an unchanged frame, no input, a
// screen that changes only with input, and no controller open. Each constant below departs from it
// in one flag, so a failing case points at the flag that was misjudged.
constexpr Present kQuiet{true, false, true, false};
constexpr Present kNewFrame{false, false, true, false};
constexpr Present kInput{true, true, true, false};
constexpr Present kPlay{true, false, false, false};
constexpr Present kController{true, false, true, true};

struct Case {
    std::string name;
    std::vector<Present> presents;
    // Runs parallel to presents: waits[i] is the answer expected from the call that reports
    // presents[i], not from the one after it.
    std::vector<bool> waits; // after each present
};

TEST(IdleScreen, WaitsOnlyAfterThreeQuietPresentsOfAnInputScreen) {
    const std::vector<Case> cases = {
        {"quiet title waits from the third present on",
         {kQuiet, kQuiet, kQuiet, kQuiet},
         {false, false, true, true}},
        {"an input event starts the count again",
         {kQuiet, kQuiet, kQuiet, kInput, kQuiet, kQuiet, kQuiet},
         {false, false, true, false, false, false, true}},
        {"a changed frame starts the count again",
         {kQuiet, kQuiet, kNewFrame, kQuiet, kQuiet, kQuiet},
         {false, false, false, false, false, true}},
        {"play never waits, however still",
         {kPlay, kPlay, kPlay, kPlay},
         {false, false, false, false}},
        {"an open controller keeps the screen awake",
         {kController, kController, kController, kController},
         {false, false, false, false}},
        {"leaving play for a quiet menu counts from there",
         {kPlay, kPlay, kQuiet, kQuiet, kQuiet},
         {false, false, false, false, true}},
        {"a controller plugged in while waiting stops the waits",
         {kQuiet, kQuiet, kQuiet, kController, kQuiet, kQuiet},
         {false, false, true, false, false, false}},
    };
    // A new IdleScreen for each case, so the quiet count starts from nothing and no case depends
    // on the order of the table. The play case shows what counts: two play presents followed by
    // three quiet ones wait at the fifth, since play adds nothing.
    for (const Case& c : cases) {
        standin::IdleScreen idle;
        // Checked before the loop because waits is indexed by the position in presents; a table
        // row with too few answers would otherwise be read past its end.
        ASSERT_EQ(c.presents.size(), c.waits.size()) << c.name;
        for (size_t i = 0; i < c.presents.size(); ++i) {
            const Present& p = c.presents[i];
            EXPECT_EQ(idle.presented(p.sameFrame, p.input, p.inputScreen, p.controllers),
                      c.waits[i])
                << c.name << ", present " << i;
        }
    }
}

} // namespace
