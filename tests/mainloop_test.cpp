// The main loop: one message or one game pass per iteration, the poll order,
// the 30 ms play frame, Escape and the close request.
#include "support.h"

#include "platform/platform.h"
#include "shell/shell.h"

#include <standin/input_trace.h>
#include <standin/message_trace.h>
#include <standin/surface_access.h>

#include <dinput.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

class MainLoopTest : public GameTest {
  protected:
    // Starts in play, so the loop's own behaviour shows without the menu.
    void StartInPlay() {
        menuActive = 0;
        gameRunning = 1;
    }
};

TEST_F(MainLoopTest, APassHandlesOneMessageOrRunsOneFrameNeverBoth) {
    StartInPlay();
    std::vector<std::string> log;
    device.onPresent = [&](int frame) {
        if (frame == 2) {
            standin::TraceMessages(&log);
            PostMessage(hwnd, WM_NULL, 0, 0);
            PostMessage(hwnd, WM_CLOSE, 0, 0);
            PostMessage(hwnd, WM_NULL, 0, 0);
        }
    };
    // A pass that polls finds no message waiting.
    device.onMouseRead = [&](int) {
        MSG waiting;
        EXPECT_FALSE(PeekMessage(&waiting, NULL, 0, 0, PM_NOREMOVE));
    };

    std::optional<int> result = RunWinMain();
    standin::TraceMessages(nullptr);

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(device.presentedFrames(), 2);
    std::vector<std::string> expected = {
        "PeekMessage", "GetMessage 0x0000", "DispatchMessage 0x0000", // first pass
        "PeekMessage", "GetMessage 0x0010", "DispatchMessage 0x0010", // second pass
        "PeekMessage", "GetMessage 0x0000", "DispatchMessage 0x0000", // third pass
        "PeekMessage", "GetMessage 0x0012",                           // WM_QUIT ends it
    };
    EXPECT_EQ(log, expected);
}

TEST_F(MainLoopTest, QuitEndsWithZeroWhateverTheLastMessageWas) {
    StartInPlay();
    device.onPresent = [&](int frame) {
        if (frame == 2) // as Windows reports the Escape key to the window
            PostMessage(hwnd, WM_KEYDOWN, 27, 0);
        if (frame == 4) {
            gameRunning = 0; // what Quit in the title menu leaves
            menuActive = 0;
            programRunning = 0;
        }
    };
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(directDraw, nullptr); // the teardown ran
}

TEST_F(MainLoopTest, CloseRequestDuringPlayEndsWithoutTeardownOrCredits) {
    StartInPlay();
    device.onPresent = [&](int frame) {
        if (frame == 5)
            device.requestClose();
    };

    std::optional<int> result = RunWinMain();

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(device.presentedFrames(), 5);
    EXPECT_EQ(creditsActive, 1);        // no credits screen
    EXPECT_NE(primarySurface, nullptr); // nothing released
    EXPECT_NE(directDraw, nullptr);
}

struct PacingCase {
    const char* name;
    DWORD startTick;
};

class FramePacingTest : public MainLoopTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(FramePacingTest, EveryPlayFrameLastsAtLeast30Milliseconds) {
    StartInPlay();
    device.setTicks(GetParam().startTick);
    std::vector<DWORD> starts;
    device.onMouseRead = [&](int) { starts.push_back(frameStartTick); };
    device.onPresent = [&](int frame) {
        if (frame == 12)
            device.requestClose();
    };
    ASSERT_TRUE(RunWinMain().has_value());

    ASSERT_GE(starts.size(), 12u);
    for (size_t i = 1; i < starts.size(); ++i) {
        DWORD length = starts[i] - starts[i - 1]; // unsigned, across the wrap
        EXPECT_GE(length, 30u) << "frame " << i;
        EXPECT_LE(length, 33u) << "frame " << i << " waited longer than needed";
    }
}

INSTANTIATE_TEST_SUITE_P(Ticks, FramePacingTest,
                         ::testing::Values(PacingCase{"Zero", 0},
                                           PacingCase{"AcrossTheWrap", 0xFFFFFFF0u - 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainLoopTest, AFrameWhosePassBeganLongAgoDoesNotWait) {
    StartInPlay();
    std::vector<DWORD> starts;
    device.onMouseRead = [&](int reads) {
        starts.push_back(frameStartTick);
        if (reads == 0)
            device.advance(1000); // as if a menu had run for a second in this pass
    };
    device.onPresent = [&](int frame) {
        if (frame == 2)
            device.requestClose();
    };
    ASSERT_TRUE(RunWinMain().has_value());
    ASSERT_GE(starts.size(), 2u);
    // The first frame ends as soon as it has flipped.
    EXPECT_LT(starts[1] - starts[0], 1000u + 30u);
}

TEST_F(MainLoopTest, AnEscapeFrameIsDrawnAndFlippedBeforeTheMenuOpens) {
    StartInPlay();
    device.frameLimit = 50;
    // The keyboard is read before the mouse: a key pressed at the second
    // mouse read is seen by the third pass.
    device.onMouseRead = [&](int reads) {
        if (reads == 1)
            device.keyDown(DIK_ESCAPE);
    };
    int escapeFrame = 0;
    device.onPresent = [&](int frame) {
        if (menuActive == 1 && escapeFrame == 0) {
            escapeFrame = frame;
            EXPECT_EQ(gameRunning, 0);
            standin::HeadlessDevice::stop();
        }
    };
    EXPECT_FALSE(RunWinMain().has_value());
    EXPECT_EQ(escapeFrame, 3); // the third poll saw Escape; its frame was still shown
}

TEST_F(MainLoopTest, KeyboardIsAcquiredAfterEveryReadAndTheMouseOnlyAtSetUp) {
    StartInPlay();
    std::vector<std::string> calls;
    standin::TraceInputCalls(&calls);
    device.onPresent = [&](int frame) {
        if (frame == 3)
            standin::HeadlessDevice::stop();
    };
    RunWinMain();
    standin::TraceInputCalls(nullptr);

    std::vector<std::string> expected = {"keyboard Acquire", "mouse Acquire"};
    for (int pass = 0; pass < 3; ++pass) {
        expected.push_back("keyboard GetDeviceState");
        expected.push_back("keyboard Acquire");
        expected.push_back("mouse GetDeviceState");
    }
    EXPECT_EQ(calls, expected);
}

// ---- Display set-up and teardown ----

struct SetUpCase {
    const char* name;
    bool video;
    bool display;
    bool directDrawMade; // what exists when InitDirectX gives up
};

// Named by its name, also in gtest's listings (not as the bytes it holds).
void PrintTo(const SetUpCase& c, std::ostream* out) {
    *out << c.name;
}

class DisplaySetUpTest : public GameTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(DisplaySetUpTest, InitDirectXStopsAtTheFirstFailingStep) {
    device.videoAvailable = GetParam().video;
    device.displayAvailable = GetParam().display;
    ASSERT_EQ(InitWindow(GetModuleHandleA(NULL), SW_SHOW), 1);

    EXPECT_EQ(InitDirectX(hwnd), 0);
    EXPECT_EQ(directDraw != nullptr, GetParam().directDrawMade);
    EXPECT_EQ(primarySurface, nullptr);
    EXPECT_EQ(backBuffer, nullptr);
    EXPECT_EQ(keyboardDevice, nullptr); // input is set up only after the display
    EXPECT_EQ(mouseDevice, nullptr);

    ReleaseDirectX();
    EXPECT_EQ(directDraw, nullptr);
    EXPECT_FALSE(device.displayOpen());
}

INSTANTIATE_TEST_SUITE_P(Failures, DisplaySetUpTest,
                         ::testing::Values(SetUpCase{"NoDisplaySystem", false, true, false},
                                           SetUpCase{"ModeRefused", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, ReleaseDirectXReleasesEverythingOnceAndNullsIt) {
    ASSERT_EQ(InitWindow(GetModuleHandleA(NULL), SW_SHOW), 1);
    ASSERT_EQ(InitDirectX(hwnd), 1);
    InitClipper();
    EXPECT_NE(clipper, nullptr);
    EXPECT_EQ(standin::LiveSurfaceCount(), 2);
    EXPECT_TRUE(device.displayOpen());

    ReleaseDirectX();
    EXPECT_EQ(clipper, nullptr);
    EXPECT_EQ(backBuffer, nullptr);
    EXPECT_EQ(primarySurface, nullptr);
    EXPECT_EQ(directDraw, nullptr);
    EXPECT_EQ(keyboardDevice, nullptr);
    EXPECT_EQ(mouseDevice, nullptr);
    EXPECT_EQ(standin::LiveSurfaceCount(), 0);
    EXPECT_FALSE(device.displayOpen());

    ReleaseDirectX(); // finds nothing to release
    EXPECT_EQ(standin::LiveSurfaceCount(), 0);
}

// The screens clear the back buffer with clearFx before they draw: whatever
// the previous frame left, the whole buffer turns black.
TEST_F(GameTest, ClearFxFillsTheWholeBackBufferBlack) {
    ASSERT_EQ(InitWindow(GetModuleHandleA(NULL), SW_SHOW), 1);
    ASSERT_EQ(InitDirectX(hwnd), 1);
    DDBLTFX red = {};
    red.dwSize = sizeof(red);
    red.dwFillColor = 0xF800;
    ASSERT_EQ(backBuffer->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &red), DD_OK);

    ASSERT_EQ(backBuffer->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &clearFx), DD_OK);
    const standin::SurfacePixels buffer = standin::PixelsOf(backBuffer);
    ASSERT_EQ(buffer.width, screenWidth);
    ASSERT_EQ(buffer.height, screenHeight);
    for (int y = 0; y < buffer.height; y++)
        for (int x = 0; x < buffer.width; x++)
            ASSERT_EQ(buffer.at(x, y), 0) << x << ", " << y;
}

} // namespace
