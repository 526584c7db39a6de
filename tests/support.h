// Shared test support: a fixture that runs the game on the headless device.
// ctest runs every test in a process of its own, so the game's process-wide
// state starts from its initial values in each test.
#pragma once

#include <windows.h>

#include "platform/platform.h"
#include "shell/shell.h"

#include <standin/headless_device.h>

#include <gtest/gtest.h>

#include <optional>

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int testsInThisProcess = 0;
        ASSERT_EQ(++testsInThisProcess, 1)
            << "game tests need a fresh process each: run them through ctest, or one at a "
               "time with --gtest_filter";
        standin::SetCurrentDevice(&device);
    }
    void TearDown() override { standin::SetCurrentDevice(nullptr); }

    // Runs the whole program. Returns its exit code, or nothing when a hook
    // stopped it with HeadlessDevice::stop().
    std::optional<int> RunWinMain() {
        try {
            return WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
        } catch (const standin::HeadlessStop&) {
            return std::nullopt;
        }
    }

    standin::HeadlessDevice device;
};

// The window and the display set up as start-up makes them.
class DisplayTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(InitWindow(GetModuleHandleA(NULL), SW_SHOWDEFAULT), 1);
        ASSERT_EQ(InitDirectX(hwnd), 1);
    }
};
