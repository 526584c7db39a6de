// The title menu, the instructions and the credits, played through the
// headless device with a scripted pointer.
#include "screen_support.h"

#include "support.h"

#include "sound/sound.h"

#include <ddraw.h>
#include <dinput.h>
#include <dsound.h>

#include <standin/input_trace.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>

using namespace screens;

namespace {

// Points on and off the buttons.
constexpr int offX = 100, offY = 100; // on no button
const Step off = {offX, offY, false};

// The state after each presented frame.
struct Snapshot {
    BYTE menu, instructions, game, program, credits;
    int held, clicked;
    int x, y;
    BYTE hoverStart, hoverInstructions, hoverQuit, hoverBack;
    int ammo;
    float scroll;
};

Snapshot Take() {
    return Snapshot{
        menuActive,        instructionsActive, gameRunning, programRunning, creditsActive,
        mouseHeld,         mouseClicked,       crosshairX,  crosshairY,     hoverStart,
        hoverInstructions, hoverQuit,          hoverBack,   ammo,           scrollX};
}

enum class Action { None, Start, Instructions, Quit };

const char* Name(Action action) {
    switch (action) {
    case Action::Start:
        return "Start";
    case Action::Instructions:
        return "Instructions";
    case Action::Quit:
        return "Quit";
    default:
        return "nothing";
    }
}

// The first button that acted, and the frame that first shows its effect.
std::pair<Action, int> FirstAction(const std::vector<Snapshot>& frames) {
    for (size_t i = 0; i < frames.size(); i++) {
        int frame = static_cast<int>(i) + 1;
        if (frames[i].game == 1)
            return {Action::Start, frame};
        if (frames[i].instructions == 1)
            return {Action::Instructions, frame};
        if (frames[i].program == 0)
            return {Action::Quit, frame};
    }
    return {Action::None, 0};
}

// Whether a buffer of the sound bank is playing; false when it is absent.
bool Playing(int index) {
    if (soundBuffers[index] == NULL)
        return false;
    DWORD status = 0;
    soundBuffers[index]->GetStatus(&status);
    return (status & DSBSTATUS_PLAYING) != 0;
}

class MenuTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteGameFiles(dir.path());
        dir.enter();
        device.frameLimit = 5000;
    }

    // Runs the program under `steps`, keeping a snapshot of every frame.
    std::optional<int> Play(std::vector<Step> steps) {
        script = std::make_unique<PointerScript>(device, std::move(steps));
        script->observe = [this](int frame) {
            frames.push_back(Take());
            if (observe)
                observe(frame);
        };
        return RunWinMain();
    }

    const std::vector<standin::BlitRecord>& Blits(int frame) const {
        return script->frameBlits.at(static_cast<size_t>(frame) - 1);
    }

    TempDir dir;
    std::unique_ptr<PointerScript> script;
    std::vector<Snapshot> frames;
    std::function<void(int frame)> observe;
};

// ---- Which click acts, and when ----

struct ClickCase {
    const char* name;
    std::vector<Step> steps;
    Action action;
    int frame; // the first frame that shows the action
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<ClickCase> ClickCases() {
    auto clickAt = [](int x, int y) {
        return std::vector<Step>{{x, y, true}, {x, y, false}, {x, y, false}};
    };
    return {
        {"ClickOutsideEveryButton",
         Join({Hold(off, 2), {Down(off)}, Hold(off, 3), {{700, 600, true}, {700, 600, false}}}),
         Action::None, 0},
        {"PressOnStartReleaseOutsideThenQuitActsOnArrival",
         Join({{Down(onStart), Down(off)}, Hold(off, 3), {onQuit}, Hold(onQuit, 2)}), Action::Quit,
         6},
        {"PressOutsideReleaseOnInstructions",
         {Down(off), Down(onInstructions), onInstructions, onInstructions},
         Action::Instructions,
         3},
        {"StartTopLeftCorner", clickAt(361, 193), Action::Start, 2},
        {"StartBottomRightCorner", clickAt(656, 272), Action::Start, 2},
        {"LeftOfStart", clickAt(360, 230), Action::None, 0},
        {"RightOfStart", clickAt(657, 230), Action::None, 0},
        {"AboveStart", clickAt(500, 192), Action::None, 0},
        {"BelowStart", clickAt(500, 273), Action::None, 0},
        {"QuitBottomRightCorner", clickAt(656, 476), Action::Quit, 2},
        {"BetweenStartAndInstructions", clickAt(500, 285), Action::None, 0},
    };
}

class MenuClick : public MenuTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MenuClick, ActsAsTheLatchSays) {
    const ClickCase& c = GetParam();
    Play(c.steps);
    auto [action, frame] = FirstAction(frames);
    EXPECT_STREQ(Name(action), Name(c.action));
    EXPECT_EQ(frame, c.frame);
    if (c.action == Action::None) {
        // The latch is looked at only over a button: a click elsewhere
        // leaves it as it was.
        for (const Snapshot& s : frames) {
            EXPECT_EQ(s.held, 0);
            EXPECT_EQ(s.clicked, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuClick, ::testing::ValuesIn(ClickCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, APressCarriedOffAButtonStaysHeldUntilTheNextButton) {
    Play(Join({{Down(onStart), Down(off)}, Hold(off, 3), {onQuit}}));
    // Frames 2 to 5 off every button, the button up from frame 3 on.
    for (int frame = 2; frame <= 5; frame++) {
        EXPECT_EQ(frames[frame - 1].held, 1) << frame;
        EXPECT_EQ(frames[frame - 1].clicked, 0) << frame;
    }
    EXPECT_EQ(frames[5].program, 0) << "Quit acts in the frame the crosshair reaches it";
}

// ---- The last menu frame after Start ----

TEST_F(MenuTest, StartShowsItsHighlightAndTheCrosshairOverInstructionsWithoutOpeningThem) {
    Play({Down(onStart), onStart, {500, 340, false}});
    ASSERT_GE(frames.size(), 3u);
    ASSERT_EQ(FirstAction(frames), std::make_pair(Action::Start, 2));

    const Snapshot& last = frames[1];
    EXPECT_EQ(last.menu, 0);
    EXPECT_EQ(last.x, 500);
    EXPECT_EQ(last.y, 340);
    EXPECT_EQ(last.held, 1) << "the menu does not reset the latch";
    EXPECT_EQ(last.clicked, 1);
    EXPECT_EQ(last.hoverStart, 0) << "the crosshair left Start within the pass";
    for (const Snapshot& s : frames)
        EXPECT_EQ(s.instructions, 0);

    const auto& blits = Blits(2);
    ASSERT_EQ(DrawnPictures(blits),
              (std::vector<std::string>{"fill", "Hauptbild.bmp", "Knopf1.bmp", "Fadenkreuz.bmp"}));
    EXPECT_FALSE(blits[0].hasRect);
    EXPECT_EQ(blits[0].flags, DDBLT_COLORFILL | DDBLT_WAIT);
    EXPECT_EQ(blits[1].flags, 0u) << "the title picture is drawn without DDBLT_WAIT";
    EXPECT_EQ(blits[2].flags, static_cast<DWORD>(DDBLT_WAIT));
    const RECT highlight = {361, 193, 656, 272};
    const RECT crosshair = {477, 317, 528, 368};
    EXPECT_EQ(memcmp(&blits[2].rect, &highlight, sizeof(RECT)), 0);
    EXPECT_EQ(memcmp(&blits[3].rect, &crosshair, sizeof(RECT)), 0);
    EXPECT_EQ(blits[3].flags, DDBLT_KEYSRC | DDBLT_WAIT);
}

// ---- Keys ----

TEST_F(MenuTest, KeysDoNothingInTheMenuOrTheInstructions) {
    const std::vector<int> keys = {DIK_ESCAPE, DIK_RETURN, DIK_SPACE, DIK_LEFT,
                                   DIK_RIGHT,  DIK_UP,     DIK_DOWN};
    Step offWithKeys = {offX, offY, false, keys};
    Step onInstructionsWithKeys = {500, 330, false, keys};
    Step inInstructionsWithKeys = {600, 400, false, keys};
    Play(Join({Hold(offWithKeys, 3),
               {Down(onInstructionsWithKeys), onInstructionsWithKeys},
               Hold(inInstructionsWithKeys, 4)}));

    ASSERT_EQ(FirstAction(frames), std::make_pair(Action::Instructions, 5));
    for (size_t i = 0; i < frames.size(); i++) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(frames[i].game, 0);
        EXPECT_EQ(frames[i].program, 1);
        EXPECT_EQ(frames[i].scroll, 0.0f);
        EXPECT_EQ(frames[i].menu, i < 4 ? 1 : 0);
        EXPECT_EQ(frames[i].instructions, i < 4 ? 0 : 1);
    }
}

// ---- Hover sounds ----

TEST_F(MenuTest, TheHoverSoundPlaysOncePerArrivalOnTheFirstIdleVoice) {
    struct Voices {
        bool v0, v17, v18, v19, others;
    };
    std::vector<Voices> voices;
    observe = [&](int) {
        bool others = false;
        for (int i = 1; i <= 16; i++)
            others = others || Playing(i);
        voices.push_back({Playing(0), Playing(17), Playing(18), Playing(19), others});
    };
    Play({off, onStart, onStart, onStart, onStart, off, onStart, off, onInstructions, off, onQuit,
          off, onStart});
    ASSERT_NE(soundBuffers[soundHover], nullptr) << "the sound bank did not load";
    ASSERT_EQ(voices.size(), 13u);

    auto expect = [&](int frame, bool v0, bool v17, bool v18, bool v19) {
        const Voices& v = voices[frame - 1];
        EXPECT_EQ(v.v0, v0) << "frame " << frame;
        EXPECT_EQ(v.v17, v17) << "frame " << frame;
        EXPECT_EQ(v.v18, v18) << "frame " << frame;
        EXPECT_EQ(v.v19, v19) << "frame " << frame;
        EXPECT_FALSE(v.others) << "frame " << frame;
    };
    expect(1, false, false, false, false);
    expect(2, true, false, false, false); // arrival on Start: voice 0
    expect(5, true, false, false, false); // staying plays nothing more
    expect(7, true, true, false, false);  // back on Start: 0 is busy, so 17
    expect(9, true, true, true, false);   // Instructions: 18
    expect(11, true, true, true, true);   // Quit: 19
    expect(13, true, true, true, true);   // all four busy: nothing plays
}

// ---- The instructions screen ----

TEST_F(MenuTest, InstructionsOpenWithAnIdleLatchAndBackReturnsToTheMenu) {
    std::vector<bool> voice0;
    observe = [&](int) { voice0.push_back(Playing(0)); };
    // The hover sound of Instructions has long ended when Back is reached.
    Play(Join({{Down(onInstructions), onInstructions},
               Hold({600, 400, false}, 120),
               {onBack, Down(onBack), onBack},
               Hold(off, 2)}));

    const int opened = 2, onBackFrame = 123, backClicked = 125;
    ASSERT_EQ(FirstAction(frames), std::make_pair(Action::Instructions, opened));
    EXPECT_EQ(frames[opened - 1].clicked, 0) << "the instructions start with the latch idle";
    EXPECT_EQ(frames[opened - 1].held, 0);
    // The menu pass that took the click drew the title and the Instructions
    // highlight before the instructions screen began drawing over them.
    EXPECT_EQ(DrawnPictures(Blits(opened)),
              (std::vector<std::string>{"fill", "Hauptbild.bmp", "Knopf2.bmp", "fill",
                                        "Anleitung.bmp", "Fadenkreuz.bmp"}));
    EXPECT_EQ(Blits(opened)[4].flags, 0u) << "the instructions picture is drawn without DDBLT_WAIT";

    // Back lights up and sounds on arrival.
    EXPECT_EQ(frames[onBackFrame - 1].hoverBack, 1);
    EXPECT_EQ(DrawnPictures(Blits(onBackFrame)),
              (std::vector<std::string>{"fill", "Anleitung.bmp", "Knopf4.bmp", "Fadenkreuz.bmp"}));
    const RECT highlight = {29, 676, 200, 732};
    EXPECT_EQ(memcmp(&Blits(onBackFrame)[2].rect, &highlight, sizeof(RECT)), 0);
    EXPECT_EQ(Blits(onBackFrame)[2].flags, static_cast<DWORD>(DDBLT_WAIT));
    EXPECT_FALSE(voice0[onBackFrame - 2]);
    EXPECT_TRUE(voice0[onBackFrame - 1]) << "Back plays sound 0 on arrival";

    // The click on Back: that instructions frame already shows the menu's flags.
    EXPECT_EQ(frames[backClicked - 1].menu, 1);
    EXPECT_EQ(frames[backClicked - 1].instructions, 0);
    // The menu pass that opened the instructions then ends: it draws only the
    // crosshair onto the back buffer before its flip. The next pass draws the
    // whole menu again. The latch is idle again.
    EXPECT_EQ(DrawnPictures(Blits(backClicked + 1)), (std::vector<std::string>{"Fadenkreuz.bmp"}));
    EXPECT_EQ(frames[backClicked].held, 0);
    EXPECT_EQ(frames[backClicked].clicked, 0);
    EXPECT_EQ(frames[backClicked].hoverInstructions, 0);
    EXPECT_EQ(DrawnPictures(Blits(backClicked + 2)),
              (std::vector<std::string>{"fill", "Hauptbild.bmp", "Fadenkreuz.bmp"}));
}

// ---- A click left over from play ----

struct LeftoverCase {
    const char* name;
    Step button;
    Action action;
};

void PrintTo(const LeftoverCase& c, std::ostream* os) {
    *os << c.name;
}

class LeftoverClick : public MenuTest, public ::testing::WithParamInterface<LeftoverCase> {};

// A game played to its last shot, one more click, then Escape: the click
// is still latched, and the first button touched acts without a click.
TEST_P(LeftoverClick, TheFirstButtonTouchedActsByItself) {
    const Step aim = {500, 520, false};
    std::vector<Step> steps = {Down(onStart), onStart, aim};
    for (int shot = 0; shot < 40; shot++) {
        steps.push_back(Down(aim));
        steps.push_back(aim);
    }
    steps.push_back({aim.x, aim.y, false, {DIK_ESCAPE}});
    const size_t escape = steps.size();
    steps.push_back(off);
    steps.push_back(off);
    steps.push_back(GetParam().button);
    steps.push_back(GetParam().button);
    Play(steps);

    ASSERT_GE(frames.size(), escape + 3);
    const Snapshot& beforeArrival = frames[escape + 1];
    EXPECT_EQ(beforeArrival.menu, 1);
    EXPECT_EQ(beforeArrival.ammo, 0);
    EXPECT_EQ(beforeArrival.held, 1);
    EXPECT_EQ(beforeArrival.clicked, 1);

    // From the end of the first game on.
    std::vector<Snapshot> menuFrames(frames.begin() + static_cast<long>(escape), frames.end());
    auto [action, frame] = FirstAction(menuFrames);
    EXPECT_STREQ(Name(action), Name(GetParam().action));
    EXPECT_EQ(frame, 3) << "acts in the first frame over the button";
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftoverClick,
                         ::testing::Values(LeftoverCase{"Quit", onQuit, Action::Quit},
                                           LeftoverCase{"Start", onStart, Action::Start}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The credits ----

TEST_F(MenuTest, CreditsEndOnTheFirstReleaseAfterAPressSeenThere) {
    std::vector<std::string> inputCalls;
    std::vector<size_t> inputCallsAtFrame;
    standin::TraceInputCalls(&inputCalls);
    observe = [&](int) { inputCallsAtFrame.push_back(inputCalls.size()); };
    // Quit is clicked in frames 1 and 2; its release does not end the credits.
    std::optional<int> exitCode = Play(Join({{Down(onQuit), onQuit},
                                             Hold(onQuit, 3),
                                             {Down({700, 100, false}), Down({100, 700, false})},
                                             {{300, 300, false}},
                                             Hold(off, 5)}));
    standin::TraceInputCalls(nullptr);

    EXPECT_TRUE(exitCode.has_value());
    ASSERT_EQ(FirstAction(frames), std::make_pair(Action::Quit, 2));
    ASSERT_EQ(frames.size(), 8u) << "the release in frame 8 ends the credits and the program";
    for (int frame = 3; frame <= 8; frame++) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(frames[frame - 1].credits, 1) << "shown until after the frame's flip";
        const auto& blits = Blits(frame);
        ASSERT_EQ(DrawnPictures(blits), std::vector<std::string>{"Credits.bmp"});
        EXPECT_EQ(blits[0].flags, static_cast<DWORD>(DDBLT_WAIT));
        for (size_t i = inputCallsAtFrame[frame - 2]; i < inputCallsAtFrame[frame - 1]; i++)
            EXPECT_EQ(inputCalls[i], "mouse GetDeviceState") << "the credits read the mouse only";
    }
    EXPECT_EQ(creditsActive, 0);
}

// ---- Screens that stand still without input ----

// In the browser the device stops a screen that changes only with input once
// it has presented the same picture three times in a row with no input in
// between, and lets it go on when input arrives (idle_screen.h). That is only
// right if such a screen, from there on, keeps drawing that picture and
// changes nothing while no input comes: this holds the screens to it.
struct StillCase {
    const char* name;
    std::vector<Step> steps; // the input, then the pointer left as it is
};

void PrintTo(const StillCase& c, std::ostream* os) {
    *os << c.name;
}

class StandingStill : public MenuTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StandingStill, ThreeQuietFramesAreFollowedOnlyByTheSame) {
    std::vector<uint64_t> pictures;
    observe = [&](int) { pictures.push_back(device.frameChecksums().back()); };
    std::vector<Step> steps = GetParam().steps;
    const Step last = steps.back();
    const size_t moving = steps.size();
    steps = Join({steps, Hold(last, 10)});
    Play(steps);
    ASSERT_EQ(frames.size(), steps.size());

    auto same = [&](size_t a, size_t b) {
        const Snapshot &p = frames[a], &q = frames[b];
        return pictures[a] == pictures[b] &&
               std::tie(p.menu, p.instructions, p.game, p.program, p.credits, p.held, p.clicked,
                        p.x, p.y, p.hoverStart, p.hoverInstructions, p.hoverQuit, p.hoverBack) ==
                   std::tie(q.menu, q.instructions, q.game, q.program, q.credits, q.held, q.clicked,
                            q.x, q.y, q.hoverStart, q.hoverInstructions, q.hoverQuit, q.hoverBack);
    };
    // Frames (from 0) past the input: three equal in a row, then all equal.
    size_t settled = 0;
    for (size_t i = moving + 2; i < frames.size() && settled == 0; i++) {
        if (same(i - 2, i - 1) && same(i - 1, i))
            settled = i;
    }
    ASSERT_NE(settled, 0u) << "the screen never stood still";
    for (size_t i = settled + 1; i < frames.size(); i++)
        EXPECT_TRUE(same(settled, i)) << "frame " << i + 1 << " differs without input";
}

INSTANTIATE_TEST_SUITE_P(Cases, StandingStill,
                         ::testing::Values(StillCase{"TitleOffTheButtons", {off}},
                                           StillCase{"TitleOverStart", {off, onStart}},
                                           StillCase{"TitleHeldOnStart", {off, Down(onStart)}},
                                           StillCase{"TitleAfterAClickOnNothing", {Down(off), off}},
                                           StillCase{"InstructionsOverBack",
                                                     Join({Click(onInstructions),
                                                           {onInstructions, onBack}})},
                                           StillCase{"Credits", Join({Click(onQuit), {off}})}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
