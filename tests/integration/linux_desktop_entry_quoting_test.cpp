#include "backends/linux/DesktopEntryQuoting.h"

#include <gtest/gtest.h>

namespace {

using zelk::linux_backend::desktopExecValue;
using zelk::linux_backend::escapeDesktopString;

struct ExecCase {
    const char* program;
    const char* value; // as it stands in the file after "Exec="
};

class DesktopExecTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(DesktopExecTest, QuotesThenEscapes) {
    EXPECT_EQ(desktopExecValue(GetParam().program), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopExecTest,
    ::testing::Values(
        ExecCase{"/usr/bin/zelkmusic", "/usr/bin/zelkmusic"},
        ExecCase{"/opt/Zelk Music/zelkmusic", R"("/opt/Zelk Music/zelkmusic")"},
        ExecCase{R"(/opt/say "hi"/z)", R"("/opt/say \\"hi\\"/z")"},
        ExecCase{"/opt/$HOME/z", R"("/opt/\\$HOME/z")"},
        ExecCase{"/opt/a`id`/z", R"("/opt/a\\`id\\`/z")"},
        ExecCase{R"(/opt/a\b/z)", R"("/opt/a\\\\b/z")"}, ExecCase{"/opt/100%/z", "/opt/100%%/z"},
        ExecCase{"/opt/50% off/z", R"("/opt/50%% off/z")"},
        ExecCase{"/opt/it's/z", R"("/opt/it's/z")"},
        ExecCase{"/opt/a;b&c|d/z", R"("/opt/a;b&c|d/z")"},
        ExecCase{"/opt/a\tb/z", R"("/opt/a\tb/z")"}, ExecCase{"/opt/a=b/z", "/opt/a=b/z"},
        ExecCase{"/home/юзер/Музыка/zelkmusic", "/home/юзер/Музыка/zelkmusic"},
        ExecCase{"/home/юзер/Моя музыка/zelkmusic", R"("/home/юзер/Моя музыка/zelkmusic")"}));

TEST(DesktopExec, FieldCodeFollowsTheQuotedProgram) {
    EXPECT_EQ(desktopExecValue("/opt/Zelk Music/zelkmusic", "%f"),
              R"("/opt/Zelk Music/zelkmusic" %f)");
    EXPECT_EQ(desktopExecValue("/usr/bin/zelkmusic", "%f"), "/usr/bin/zelkmusic %f");
}

TEST(DesktopString, EscapesWhatALineCannotHold) {
    EXPECT_EQ(escapeDesktopString("/usr/share/zelk.png"), "/usr/share/zelk.png");
    EXPECT_EQ(escapeDesktopString(R"(C:\zelk)"), R"(C:\\zelk)");
    EXPECT_EQ(escapeDesktopString("a\nb\tc\rd"), R"(a\nb\tc\rd)");
    EXPECT_EQ(escapeDesktopString(" lead and inner "), R"(\slead and inner )");
}

} // namespace
