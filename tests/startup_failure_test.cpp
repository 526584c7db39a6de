// A display that cannot be set up: the player is told why in a message box,
// and the program ends with a non-zero exit code, having shown nothing and
// left nothing behind.
#include "support.h"

#include <standin/surface_access.h>

namespace {

struct FailureCase {
    const char* name;
    bool video;
    bool display;
    const char* reason; // part of the box's text
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class StartupFailureTest : public GameTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailureTest, IsToldInABoxAndEndsWithANonZeroCode) {
    device.videoAvailable = GetParam().video;
    device.displayAvailable = GetParam().display;
    std::optional<int> code = RunWinMain();
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0);
    ASSERT_EQ(device.messageBoxes().size(), 1u);
    const std::string& box = device.messageBoxes()[0];
    EXPECT_EQ(box.rfind("Kastellon: Kastellon cannot start: ", 0), 0u) << box;
    EXPECT_NE(box.find(GetParam().reason), std::string::npos) << box;
    EXPECT_EQ(device.presentedFrames(), 0);
    EXPECT_FALSE(device.displayOpen());
    EXPECT_EQ(standin::LiveSurfaceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StartupFailureTest,
    ::testing::Values(FailureCase{"NoDisplay", false, true, "no display"},
                      FailureCase{"ModeRefused", true, false,
                                  "refused the screen mode the game needs (1024 x 768 pixels "
                                  "in 16-bit colour)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A program that supplies no display part gets the null one, which fails as
// a machine without a display does.
TEST_F(GameTest, WithTheNullDisplayTheBoxSaysSoAndNothingIsShown) {
    standin::Services services = standin::ServicesOf(device);
    services.display = nullptr;
    standin::SetServices(services);
    std::optional<int> code = RunWinMain();
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0);
    ASSERT_EQ(device.messageBoxes().size(), 1u);
    EXPECT_NE(device.messageBoxes()[0].find("cannot start: no display"),
              std::string::npos)
        << device.messageBoxes()[0];
    EXPECT_EQ(device.presentedFrames(), 0);
    EXPECT_EQ(standin::LiveSurfaceCount(), 0);
}

} // namespace
