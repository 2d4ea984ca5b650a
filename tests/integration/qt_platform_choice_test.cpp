/*
 * Runs platformToForce() over a table of environments and command lines. No application is made
 * and the process's own environment is not read: each row carries its variables in a map, which
 * the test wraps in a lookup function.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backends/qt/PlatformChoice.h"

namespace zelk::qt {
namespace {

// One row of the table. In forced, nullopt means that the platform is left alone.
struct Case {
    const char* what;
    std::map<std::string, std::string, std::less<>> env;
    std::vector<const char*> args;
    std::optional<std::string> forced;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class PlatformChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlatformChoiceTest, ForcesXcbOnlyWhereAnXDisplayIsAndTheUserChoseNothing) {
    const Case& c = GetParam();
    // A missing variable reads as an empty string, so the function under test cannot tell unset
    // from empty.
    const EnvLookup env = [&](std::string_view name) {
        auto it = c.env.find(name);
        return it == c.env.end() ? std::string() : it->second;
    };
    EXPECT_EQ(platformToForce(env, c.args), c.forced) << c.what;
}

const std::string kWl = "wayland-0";

// DISPLAY alone gives "xcb"; with WAYLAND_DISPLAY beside it the answer is "xcb;wayland". The
// -platformtheme row shows that an option must match as a whole, not by its beginning. Tests are
// named by index because the labels contain blanks and dashes, which GoogleTest does not accept in
// names.
INSTANTIATE_TEST_SUITE_P(
    Table, PlatformChoiceTest,
    ::testing::Values(
        Case{"plain X", {{"DISPLAY", ":0"}}, {"zelkmusic"}, "xcb"},
        Case{"Xwayland",
             {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", kWl}},
             {"zelkmusic"},
             "xcb;wayland"},
        Case{"Wayland alone", {{"WAYLAND_DISPLAY", kWl}}, {"zelkmusic"}, std::nullopt},
        Case{"nothing at all", {}, {"zelkmusic"}, std::nullopt},
        Case{"an empty DISPLAY",
             {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", kWl}},
             {"zelkmusic"},
             std::nullopt},
        Case{"the user's variable",
             {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", kWl}, {"QT_QPA_PLATFORM", "wayland"}},
             {"zelkmusic"},
             std::nullopt},
        Case{"an empty variable is none",
             {{"DISPLAY", ":1"}, {"QT_QPA_PLATFORM", ""}},
             {"zelkmusic"},
             "xcb"},
        Case{"-platform", {{"DISPLAY", ":1"}}, {"zelkmusic", "-platform", "wayland"}, std::nullopt},
        Case{"--platform",
             {{"DISPLAY", ":1"}},
             {"zelkmusic", "--platform", "offscreen"},
             std::nullopt},
        // Qt ignores a last -platform without a name, and a name as argv[0].
        Case{"-platform without a name", {{"DISPLAY", ":1"}}, {"zelkmusic", "-platform"}, "xcb"},
        Case{"-platform as the program", {{"DISPLAY", ":1"}}, {"-platform", "x"}, "xcb"},
        Case{"another of Qt's options",
             {{"DISPLAY", ":1"}},
             {"zelkmusic", "-platformtheme", "gtk3"},
             "xcb"}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::to_string(p.index); });

} // namespace
} // namespace zelk::qt
