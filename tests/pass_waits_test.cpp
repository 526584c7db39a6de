// How a pass waits, live, in a playback and in a timedemo; the devices that
// wrap another passing every call on; and the shipped demo's timedemo
// making no wait at all.
#include "support.h"

#include "standin/demo/demo_reads.h"
#include "standin/game_state_hash.h"
#include "standin/pacing/pass_waits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using standin::Pace;
using standin::PassScreen;
using standin::PassWaits;

TEST(PassWaits, EachPaceMakesItsOwnWaits) {
    struct Case {
        Pace pace;
        PassScreen screen;
        PassWaits waits; // frame clock, vertical blank, idle input, sleeps
    };
    const std::vector<Case> cases = {
        {Pace::Live, PassScreen::Menu, {true, true, true, true}},
        {Pace::Live, PassScreen::Play, {true, true, false, true}},
        // A playback's idle screens wait for the recorded time, not input.
        {Pace::Recorded, PassScreen::Menu, {true, true, false, true}},
        {Pace::Recorded, PassScreen::Play, {true, true, false, true}},
        {Pace::Unpaced, PassScreen::Menu, {false, false, false, false}},
        {Pace::Unpaced, PassScreen::Play, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        const PassWaits got = standin::WaitsOf(c.pace, c.screen);
        EXPECT_EQ(got, c.waits) << "pace " << int(c.pace) << ", screen " << int(c.screen)
                                << ": got " << got.frameClock << got.verticalBlank << got.idleInput
                                << got.sleeps;
    }
}

// Reads that answer every call with nothing and write down its name.
class CallLog : public standin::ReadsAndClock {
  public:
    std::multiset<std::string> calls;

    void pumpEvents() override { log("pumpEvents"); }
    bool takeCloseRequest() override { return log("takeCloseRequest"), false; }
    bool hasFocus() override { return log("hasFocus"), true; }
    uint32_t focusLosses() override { return log("focusLosses"), 0; }
    uint32_t displayLosses() override { return log("displayLosses"), 0; }
    void readKeyboard(uint8_t keys[256]) override {
        log("readKeyboard");
        std::fill(keys, keys + 256, 0);
    }
    standin::MouseRead readMouse() override { return log("readMouse"), standin::MouseRead(); }
    uint32_t ticks() override { return log("ticks"), 0; }
    int64_t calendarSeconds() override { return log("calendarSeconds"), 0; }
    void sleepMilliseconds(uint32_t) override { log("sleepMilliseconds"); }
    void waitVerticalBlank() override { log("waitVerticalBlank"); }
    uint64_t pausedMilliseconds() override { return log("pausedMilliseconds"), 0; }

  private:
    void log(const char* name) { calls.insert(name); }
};

// Every virtual call of the reads and clock, by name, made once. The list
// is checked against reads_and_clock.h itself, so a call added there
// without a case here fails below.
using Call = std::function<void(standin::ReadsAndClock&)>;
const std::map<std::string, Call>& EveryCall() {
    static const std::map<std::string, Call> calls = {
        {"pumpEvents", [](standin::ReadsAndClock& r) { r.pumpEvents(); }},
        {"takeCloseRequest", [](standin::ReadsAndClock& r) { r.takeCloseRequest(); }},
        {"hasFocus", [](standin::ReadsAndClock& r) { r.hasFocus(); }},
        {"focusLosses", [](standin::ReadsAndClock& r) { r.focusLosses(); }},
        {"displayLosses", [](standin::ReadsAndClock& r) { r.displayLosses(); }},
        {"readKeyboard",
         [](standin::ReadsAndClock& r) {
             uint8_t keys[256];
             r.readKeyboard(keys);
         }},
        {"readMouse", [](standin::ReadsAndClock& r) { r.readMouse(); }},
        {"ticks", [](standin::ReadsAndClock& r) { r.ticks(); }},
        {"calendarSeconds", [](standin::ReadsAndClock& r) { r.calendarSeconds(); }},
        {"sleepMilliseconds", [](standin::ReadsAndClock& r) { r.sleepMilliseconds(1); }},
        {"waitVerticalBlank", [](standin::ReadsAndClock& r) { r.waitVerticalBlank(); }},
        {"pausedMilliseconds", [](standin::ReadsAndClock& r) { r.pausedMilliseconds(); }},
    };
    return calls;
}

std::set<std::string> VirtualCallsOfReads() {
    std::ifstream in(std::string(KASTELLON_TEST_DATA) +
                     "/../../standin/include/standin/reads_and_clock.h");
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    std::set<std::string> names;
    const std::regex call(R"(virtual\s+[\w:<>\s\*&]*?\b(\w+)\s*\()");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call);
         it != std::sregex_iterator(); ++it)
        if ((*it)[1] != "ReadsAndClock") // the destructor
            names.insert((*it)[1]);
    return names;
}

TEST(WrappingReads, ForwardsEveryCallOfTheInterface) {
    std::set<std::string> listed;
    for (const auto& [name, call] : EveryCall())
        listed.insert(name);
    const std::set<std::string> declared = VirtualCallsOfReads();
    ASSERT_FALSE(declared.empty()) << "reads_and_clock.h was not found or read";
    EXPECT_EQ(listed, declared) << "a call of standin::ReadsAndClock has no case here: add it, "
                                   "and forward it in WrappingReads";

    for (const auto& [name, call] : EveryCall()) {
        CallLog inner;
        standin::WrappingReads wrapper(inner);
        call(wrapper);
        EXPECT_EQ(inner.calls.count(name), 1u) << name << " was not forwarded";
    }
}

// Counts the waits that reach the device below a demo player, pass by
// pass. Its time passes only while it sleeps and while the player holds it
// paused: at the start of each pass in `pauses` for five seconds, as the SDL
// device holds the game under its pause picture.
class WaitCounter : public standin::WrappingReads {
  public:
    static constexpr uint64_t kPauseMs = 5000;

    using WrappingReads::WrappingReads;
    std::set<int> pauses;
    int blanks = 0, sleeps = 0, clockReads = 0;
    int pass = 0;                        // passes begun (pumpEvents)
    std::map<int, uint64_t> sleptInPass; // milliseconds slept in each pass
    uint64_t nowMs = 0, pausedMs = 0;

    std::chrono::steady_clock::time_point now() const {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(nowMs));
    }
    void pumpEvents() override {
        inner_.pumpEvents();
        if (pauses.count(++pass)) {
            nowMs += kPauseMs;
            pausedMs += kPauseMs;
        }
    }
    void waitVerticalBlank() override {
        ++blanks;
        inner_.waitVerticalBlank();
    }
    void sleepMilliseconds(uint32_t ms) override {
        ++sleeps;
        nowMs += ms;
        sleptInPass[pass] += ms;
    }
    uint64_t pausedMilliseconds() override { return pausedMs; }
    uint32_t ticks() override {
        ++clockReads;
        return inner_.ticks();
    }
};

// The milliseconds of the demo's clock that each pass's reads span, as they
// were recorded (the first read starts the clock).
std::map<int, uint64_t> RecordedPassTimes(const standin::Demo& demo) {
    std::map<int, uint64_t> times;
    bool first = true;
    for (size_t pass = 0; pass < demo.records.size(); ++pass)
        for (const standin::Run& run : demo.records[pass].tickSteps) {
            uint64_t count = run.count;
            if (first && count > 0) {
                first = false;
                --count;
            }
            if (run.value * count > 0)
                times[int(pass)] += run.value * count;
        }
    return times;
}

class ShippedDemo : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        std::filesystem::current_path(KASTELLON_RUN_DIR);
        std::string error;
        ASSERT_TRUE(standin::ReadDemoFile(
            std::string(KASTELLON_TEST_DATA) + "/../../data/demos/whole-game.kdemo", &demo, &error))
            << error;
        device.captureAudio = false;
    }
    standin::Demo demo;
};

// A pause changes nothing of a timedemo: it still waits for nothing, and
// its times leave the pause out.
TEST_F(ShippedDemo, ItsTimedemoPlaysToTheRecordedEndWithoutAWait) {
    WaitCounter counter(device);
    counter.pauses = {600};
    standin::DemoPlayer player(counter, demo, Pace::Unpaced, [&] { return counter.now(); });
    standin::SetServices(standin::ServicesOf(device, &player));
    RunWinMain();
    EXPECT_EQ(player.passes(), player.recordedPasses());
    EXPECT_EQ(standin::GameStateHashText(), "96f04f81ff7c9ec6");
    EXPECT_EQ(counter.blanks, 0);
    EXPECT_EQ(counter.sleeps, 0);
    EXPECT_EQ(counter.clockReads, 0) << "the demo's clock is the only one read";
    EXPECT_EQ(counter.pausedMs, WaitCounter::kPauseMs);
    EXPECT_EQ(player.totalSeconds(), 0.0) << "the pause counted as time played";
    EXPECT_NE(player.summary(true, standin::GameStateHashText()).find(", ended as recorded"),
              std::string::npos);
}

// Played at its recorded pace, each pass waits as long as its reads of the
// clock spanned when it was recorded. A pause (here one on the title, before
// the game starts, and one in play) is not made up afterwards: the passes
// after it wait as before, where they would otherwise rush to catch up with
// the time paused.
TEST_F(ShippedDemo, APlaybackGoesOnAtItsPaceAfterAPause) {
    WaitCounter counter(device);
    counter.pauses = {100, 600};
    standin::DemoPlayer player(counter, demo, Pace::Recorded, [&] { return counter.now(); });
    standin::SetServices(standin::ServicesOf(device, &player));
    RunWinMain();
    EXPECT_EQ(player.passes(), player.recordedPasses());
    EXPECT_EQ(standin::GameStateHashText(), "96f04f81ff7c9ec6");
    EXPECT_EQ(counter.pausedMs, 2 * WaitCounter::kPauseMs);
    EXPECT_GT(counter.blanks, 0);

    const std::map<int, uint64_t> recorded = RecordedPassTimes(demo);
    uint64_t total = 0;
    // The milliseconds a map holds for a pass, 0 for none.
    auto of = [](const std::map<int, uint64_t>& times, int pass) {
        const auto found = times.find(pass);
        return found == times.end() ? uint64_t(0) : found->second;
    };
    for (int pass = 1; pass <= player.recordedPasses(); ++pass) {
        EXPECT_EQ(of(counter.sleptInPass, pass), of(recorded, pass))
            << "pass " << pass << " waited otherwise than recorded";
        total += of(recorded, pass);
    }
    EXPECT_GT(total, 30000u) << "the demo records over half a minute";
}

// Escape on the device below the player stops the playback: the game
// closes at once, and the end line says how far it got.
TEST_F(ShippedDemo, EscapeStopsAPlaybackAndTheLineSaysWhere) {
    standin::DemoPlayer player(device, demo, Pace::Unpaced);
    device.onPresent = [&](int frame) {
        if (frame == 200)
            device.tapKey(0x01); // Escape
    };
    standin::SetServices(standin::ServicesOf(device, &player));
    const std::optional<int> exitCode = RunWinMain();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0);
    EXPECT_GT(player.passes(), 150);
    EXPECT_LT(player.passes(), 250);
    const std::string line = player.summary(false, standin::GameStateHashText());
    EXPECT_EQ(line.rfind("playback: stopped after " + std::to_string(player.passes()) +
                             " of 1239 passes; final state ",
                         0),
              0u)
        << line;
    EXPECT_EQ(line.find("ended"), std::string::npos) << line;
}

} // namespace
