// Where the three files live, and what is cleared away at start, on the fake file system.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "playlist/ListType.h"
#include "settings/SettingsPaths.h"
#include "settings/StaleTempFiles.h"
#include "support/FakeFileSystem.h"
#include "support/FakePlatform.h"
#include "support/FakeShellIntegration.h"
#include "toolkit/Application.h"

namespace zelk {
namespace {

using test::FakeFileSystem;

// The folder expected when the files may not sit beside the executable. It depends on the fake's
// home, so clearing that home takes it away.
const std::string kXdg = "/home/user/.config/zelkmusic";

struct PlaceCase {
    const char* what;
    std::string exeFolder;
    std::uint32_t folderMode;
    std::uint32_t folderOwner;
    // Picks the module file the test creates: Beside puts it in the executable's folder, Installed
    // in ../lib/zelkmusic, and NoModule creates neither, as for an executable copied on its own.
    enum { Beside, Installed, NoModule } layout;
    bool expectBeside;
};

class SettingsPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlace, FolderFollowsLayoutAndWhoCanWriteThere) {
    const PlaceCase& c = GetParam();
    FakeFileSystem files;
    files.addFolder(c.exeFolder, c.folderMode, c.folderOwner);
    if (c.layout == PlaceCase::Beside) files.addFile(c.exeFolder + "/zelkmusic-audio.so", "");
    if (c.layout == PlaceCase::Installed)
        files.addFile(c.exeFolder + "/../lib/zelkmusic/zelkmusic-audio.so", "");

    const auto paths = SettingsPaths::ForExecutable(files, c.exeFolder + "/zelkmusic");
    // The same rule decides whether the desktop is told of the list type.
    test::FakePlatform fake;
    test::FakeShellIntegration shell;
    fake.platform.files = &files;
    fake.platform.shell = &shell;
    fake.platform.exePath = c.exeFolder + "/zelkmusic";
    Application app(fake.platform);
    RegisterListType(app);
    EXPECT_EQ(shell.calls.size(), c.expectBeside ? 1u : 0u);
    const std::string folder = c.expectBeside ? c.exeFolder : kXdg;
    EXPECT_EQ(paths.folder, folder);
    EXPECT_EQ(paths.ini, folder + "/zelkmusic.INI");
    EXPECT_EQ(paths.config, folder + "/config.ini");
    EXPECT_EQ(paths.quickSave, folder + "/quicksave.ZelkList");
    if (!c.expectBeside) {
        const auto made = files.status(kXdg);
        ASSERT_TRUE(made) << "the XDG folder is made";
        EXPECT_EQ(made->mode, 0700u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SettingsPlace,
    ::testing::Values(
        PlaceCase{"portable", "/home/user/player", 0755, FakeFileSystem::kUser, PlaceCase::Beside,
                  true},
        // Decided by the layout: even where the user (or root) could write beside it.
        PlaceCase{"installed, own prefix", "/home/user/prefix/bin", 0755, FakeFileSystem::kUser,
                  PlaceCase::Installed, false},
        PlaceCase{"installed under /usr", "/usr/bin", 0755, 0, PlaceCase::Installed, false},
        PlaceCase{"sticky world-writable", "/tmp/drop", 01777, 0, PlaceCase::Beside, false},
        PlaceCase{"group-writable", "/srv/team", 0775, FakeFileSystem::kUser, PlaceCase::Beside,
                  false},
        PlaceCase{"other-writable", "/srv/open", 0757, FakeFileSystem::kUser, PlaceCase::Beside,
                  false},
        PlaceCase{"alone, writable", "/home/user/copy", 0755, FakeFileSystem::kUser,
                  PlaceCase::NoModule, true},
        PlaceCase{"alone, read-only", "/opt/copy", 0755, 0, PlaceCase::NoModule, false},
        PlaceCase{"portable, read-only", "/opt/portable", 0755, 0, PlaceCase::Beside, true}),
    [](const ::testing::TestParamInfo<PlaceCase>& param) {
        std::string name = param.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(SettingsPlace, WithoutAHomeTheFilesStayBesideTheExecutable) {
    FakeFileSystem files;
    // Without a home there is nowhere to fall back to, so the folder stays /usr/bin although the
    // layout is Installed and the folder belongs to 0.
    files.home.clear();
    files.addFolder("/usr/bin", 0755, 0);
    files.addFile("/usr/lib/zelkmusic/zelkmusic-audio.so", "");
    EXPECT_EQ(SettingsPaths::ForExecutable(files, "/usr/bin/zelkmusic").folder, "/usr/bin");
}

TEST(StaleTempFiles, OnlyTheUsersOwnOfGoneProcessesAreRemoved) {
    FakeFileSystem files;
    // The user's own folder, as the settings folder is: the user may remove anyone's
    // file there, so only the owner rule keeps another user's (a sticky folder would
    // keep it whatever the rule says).
    files.addFolder(kXdg, 0700);
    const auto paths = SettingsPaths::ForExecutable(files, "/usr/bin/zelkmusic");
    ASSERT_EQ(paths.folder, kXdg);
    const std::set<std::string> removed = {kXdg + "/zelkmusic.INI.tmp999-1234",
                                           kXdg + "/config.ini.tmp31-7",
                                           kXdg + "/quicksave.ZelkList.tmp32-0"};
    const std::set<std::string> kept = {
        kXdg + "/zelkmusic.INI",
        kXdg + "/zelkmusic.INI.tmp" + std::to_string(FakeFileSystem::kOwnPid) + "-1", // alive
        kXdg + "/other.ini.tmp999-1",          // not one of the player's files
        kXdg + "/zelkmusic.INI.tmp999-",       // not the writer's pattern
        kXdg + "/zelkmusic.INI.tmpx-1",        // nor this
        kXdg + "/config.ini.tmp998-2",         // another user's
        kXdg + "/quicksave.ZelkList.tmp997-3", // a link, not a file
    };
    for (const auto& path : removed)
        files.addFile(path, "half");
    for (const auto& path : kept)
        files.addFile(path, "keep");
    files.addFile(kXdg + "/config.ini.tmp998-2", "theirs", 0644, FakeFileSystem::kOther);
    files.addLink(kXdg + "/quicksave.ZelkList.tmp997-3", "/home/user/precious");

    RemoveStaleTempFiles(files, paths);

    EXPECT_EQ(files.under(kXdg), kept);
}

} // namespace
} // namespace zelk
