// A close request (the window manager's close, Alt+F4, SIGTERM) while the
// title menu, the instructions or the credits show ends the program at once
// with exit code 0: no further frame, no credits, the teardown done.
#include "screen_support.h"

#include "support.h"

#include <standin/message_trace.h>

#include <string>

using namespace screens;

namespace {

struct CloseCase {
    const char* name;
    std::vector<Step> steps; // the last step's frame is the last one shown
    BYTE menu, instructions; // the screen the close is made on
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

const Step rest = {300, 600, false};

class CloseFromScreenTest : public GameTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseFromScreenTest, EndsAtOnceWithZeroAndWithoutCredits) {
    TempDir dir;
    WriteGameFiles(dir.path());
    dir.enter();
    const CloseCase& c = GetParam();

    int shownOnClose = 0;
    BYTE menuOnClose = 0, instructionsOnClose = 0;
    PointerScript script(device, c.steps);
    script.observe = [&](int frame) {
        if (frame == static_cast<int>(c.steps.size())) {
            shownOnClose = frame;
            menuOnClose = menuActive;
            instructionsOnClose = instructionsActive;
            device.requestClose();
        }
    };

    std::optional<int> result = RunWinMain();

    ASSERT_TRUE(result.has_value()) << "the close request was not handled";
    EXPECT_EQ(*result, 0);
    ASSERT_GT(shownOnClose, 0);
    EXPECT_EQ(menuOnClose, c.menu);
    EXPECT_EQ(instructionsOnClose, c.instructions);
    EXPECT_EQ(device.presentedFrames(), shownOnClose); // not one frame more
    EXPECT_EQ(gameRunning, 0);
    EXPECT_EQ(creditsActive, 0);
    EXPECT_EQ(directDraw, nullptr); // the teardown ran
    EXPECT_EQ(primarySurface, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CloseFromScreenTest,
    ::testing::Values(CloseCase{"TitleMenu", Hold(rest, 3), 1, 0},
                      CloseCase{"TitleMenuOverAButton", Join({Hold(onStart, 2), {Down(onStart)}}),
                                1, 0},
                      CloseCase{"Instructions", Join({Click(onInstructions), Hold(rest, 2)}), 0, 1},
                      CloseCase{"InstructionsAfterBack",
                                Join({Click(onInstructions), Click(onBack), Hold(rest, 2)}), 1, 0},
                      CloseCase{"Credits", Join({Click(onQuit), Hold(rest, 2)}), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Other messages that arrive while a screen runs are dispatched there and
// change nothing the player sees.
TEST_F(GameTest, MessagesInTheMenuAreHandledThereWithoutEndingIt) {
    TempDir dir;
    WriteGameFiles(dir.path());
    dir.enter();
    std::vector<std::string> log;
    PointerScript script(device, Hold(rest, 4));
    script.observe = [&](int frame) {
        if (frame == 2) {
            standin::TraceMessages(&log);
            PostMessage(hwnd, WM_NULL, 0, 0);
        }
        if (frame == 3)
            standin::TraceMessages(nullptr);
    };

    EXPECT_FALSE(RunWinMain().has_value()); // the script ran out in the menu
    standin::TraceMessages(nullptr);

    EXPECT_EQ(device.presentedFrames(), 4);
    EXPECT_EQ(menuActive, 1);
    std::vector<std::string> expected = {"PeekMessage", "GetMessage 0x0000",
                                         "DispatchMessage 0x0000", "PeekMessage"};
    EXPECT_EQ(log, expected);
}

} // namespace
