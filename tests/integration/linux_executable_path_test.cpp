/*
 * Checks the running program's path as read from the system, and the cleaning of a link target
 * that carries the kernel's mark for a deleted executable.
 */
#include "backends/linux/ProcExecutablePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using zelk::linux_backend::executablePathFromLink;
using zelk::linux_backend::ProcExecutablePath;

TEST(ExecutablePath, IsThisTestProgramAndItsFolder) {
    const ProcExecutablePath exe;
    const std::filesystem::path path = exe.path();
    EXPECT_TRUE(path.is_absolute());
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(path.filename(), "integration_tests");
    EXPECT_EQ(exe.folder(), path.parent_path().string() + "/");
    EXPECT_EQ(exe.folder() + "integration_tests", exe.path());
}

TEST(ExecutablePath, ReplacedExecutableKeepsItsFolder) {
    const zelk::test::TempFolder temp;
    // This file really exists under a name ending in the mark, so its suffix must stay; no file
    // has the marked zelkmusic name, so there it is cut.
    const std::string literal = temp.file("odd (deleted)");
    zelk::test::writeBytes(literal, "");

    EXPECT_EQ(executablePathFromLink("/opt/zelk/zelkmusic"), "/opt/zelk/zelkmusic");
    EXPECT_EQ(executablePathFromLink(temp.file("zelkmusic (deleted)")), temp.file("zelkmusic"));
    EXPECT_EQ(executablePathFromLink(literal), literal);
}

} // namespace
