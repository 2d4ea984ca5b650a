/*
 * Pins down the text that a program path turns into after Exec= in a desktop entry, and the
 * escaping of plain string values. Each path goes through two layers, quoting for the command line
 * and then escaping for the file, so the table compares finished text. Paths that no entry can
 * hold must come back as nullopt, with or without a field code.
 */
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

// A double quote or dollar gets one backslash from the quoting, which the escaping then doubles; a
// backslash in the path becomes two and then four. A percent sign is doubled but needs no quotes
// by itself, while a space, quote, semicolon or tab brings them.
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

// GLib refuses a whole entry over one such byte: better no entry at all.
TEST(DesktopExec, PathsNoEntryCanHoldGiveNone) {
    const char* unwritable[] = {
        "",
        "/opt/\xff/z",             // not UTF-8
        "/opt/\xd0/z",             // a sequence cut short
        "/opt/\xc0\xaf/z",         // an overlong '/'
        "/opt/\xed\xa0\x80/z",     // a surrogate
        "/opt/\xf4\x90\x80\x80/z", // above U+10FFFF
        "/opt/a\x01b/z",
        "/opt/a\x1b[0m/z",
        "/opt/a\x7f/z",
    };
    for (const char* path : unwritable) {
        EXPECT_EQ(desktopExecValue(path), std::nullopt) << path;
        EXPECT_EQ(desktopExecValue(path, "%f"), std::nullopt) << path;
    }
    // Four-byte UTF-8 passes, and so do tab and newline, since those two have escapes.
    EXPECT_TRUE(zelk::linux_backend::fitsDesktopEntry("/opt/\xf0\x9f\x8e\xb5/z\t\n"));
}

TEST(DesktopExec, FieldCodeFollowsTheQuotedProgram) {
    EXPECT_EQ(desktopExecValue("/opt/Zelk Music/zelkmusic", "%f"),
              R"("/opt/Zelk Music/zelkmusic" %f)");
    EXPECT_EQ(desktopExecValue("/usr/bin/zelkmusic", "%f"), "/usr/bin/zelkmusic %f");
}

TEST(DesktopString, EscapesWhatALineCannotHold) {
    EXPECT_EQ(escapeDesktopString("/usr/share/zelk.png"), "/usr/share/zelk.png");
    EXPECT_EQ(escapeDesktopString(R"(C:\zelk)"), R"(C:\\zelk)");
    EXPECT_EQ(escapeDesktopString("a\nb\tc\rd"), R"(a\nb\tc\rd)");
    // Only the leading space turns into \s; inner and trailing ones stay.
    EXPECT_EQ(escapeDesktopString(" lead and inner "), R"(\slead and inner )");
}

} // namespace
