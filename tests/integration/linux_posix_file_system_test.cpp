// The file seam on a real disk: links written through, foreign links in shared folders refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "backends/linux/PosixFileSystem.h"
#include "support/TempFolder.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

class PosixFileSystemTest : public ::testing::Test {
protected:
    TempFolder dir;
    linux_backend::PosixFileSystem files;
};

TEST_F(PosixFileSystemTest, ADanglingLinkIsWrittenThroughAndStaysALink) {
    fs::create_directory(dir.file("real"));
    // The relative target is resolved from the link's own folder. real/ exists but holds no list
    // yet, so the link dangles until the write creates the file behind it.
    fs::create_symlink("real/list.ZelkList", dir.file("list.ZelkList"));
    // The result is an error, so false means the write succeeded.
    ASSERT_FALSE(files.replaceFile(dir.file("list.ZelkList"), "/a.mp3\r\n"));
    EXPECT_TRUE(fs::is_symlink(dir.file("list.ZelkList")));
    EXPECT_EQ(readBytes(dir.file("real/list.ZelkList")), "/a.mp3\r\n");

    // A target whose folder is missing is reported; the link is not replaced by a file.
    fs::create_symlink(dir.file("gone/x.INI"), dir.file("x.INI"));
    EXPECT_TRUE(files.replaceFile(dir.file("x.INI"), "[Plor]\r\n"));
    EXPECT_TRUE(fs::is_symlink(dir.file("x.INI")));
    // The failed write must leave no temporary file beside the link either.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(PosixFileSystemTest, AReplacementExistsBesideItsTargetOnlyUntilItIsDone) {
    // The mode set next is 0640, so a replacement file that came with default permissions would
    // show up in the check after the commit.
    writeBytes(dir.file("a.INI"), "old");
    ::chmod(dir.file("a.INI").c_str(), 0640);
    const auto entries = [this] {
        return std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
    };
    std::error_code error;
    {
        // Leaving this scope without commit() drops the replacement, which must remove its file
        // and leave the target alone.
        auto dropped = files.beginReplace(dir.file("a.INI"), error);
        ASSERT_TRUE(dropped) << error.message();
        // Two entries: a.INI and the replacement waiting beside it.
        EXPECT_EQ(entries(), 2);
    }
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(readBytes(dir.file("a.INI")), "old");
    auto kept = files.beginReplace(dir.file("a.INI"), error);
    ASSERT_TRUE(kept);
    ASSERT_FALSE(kept->commit("new"));
    EXPECT_EQ(readBytes(dir.file("a.INI")), "new");
    EXPECT_EQ(fs::status(dir.file("a.INI")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // kept is still alive here, so it is commit() and not the destructor that leaves just one
    // entry.
    EXPECT_EQ(entries(), 1);
}

// The link is the test's own; the file system is another user's, to whom it is foreign.
// That meets the rule without root, and on a kernel that refuses such links itself
// (fs.protected_symlinks) only for a follower who does not own them: here it follows.
TEST_F(PosixFileSystemTest, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    const std::string shared = dir.file("shared");
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    writeBytes(dir.file("mine.INI"), "[Plor]\r\nTop=3\r\n");
    const std::string link = shared + "/zelkmusic.INI";
    fs::create_symlink(dir.file("mine.INI"), link);
    linux_backend::PosixFileSystem someoneElse(static_cast<std::uint32_t>(::getuid()) + 1);

    std::error_code error;
    EXPECT_FALSE(someoneElse.readFile(link, error));
    EXPECT_EQ(error, std::errc::permission_denied);
    EXPECT_TRUE(someoneElse.replaceFile(link, "planted"));
    EXPECT_EQ(readBytes(dir.file("mine.INI")), "[Plor]\r\nTop=3\r\n");

    // The user's own link there is followed, and a foreign one in a folder of the user's own.
    EXPECT_EQ(files.readFile(link, error).value_or(""), "[Plor]\r\nTop=3\r\n");
    ::chmod(shared.c_str(), 0755);
    EXPECT_EQ(someoneElse.readFile(link, error).value_or(""), "[Plor]\r\nTop=3\r\n");
}

TEST_F(PosixFileSystemTest, FolderEntriesFollowLinks) {
    writeBytes(dir.file("a.mp3"), "x");
    fs::create_directory(dir.file("sub.mp3"));
    fs::create_symlink("a.mp3", dir.file("b.mp3"));
    fs::create_symlink("nowhere", dir.file("c.mp3"));
    const auto entries = files.listFolder(dir.path().string());
    ASSERT_TRUE(entries);
    std::map<std::string, platform::FileType> types;
    for (const auto& e : *entries)
        types[e.name] = e.type;
    using T = platform::FileType;
    // A link takes the type of what it leads to, so b.mp3 counts as Regular, while the dangling
    // c.mp3 stays a Link. The map makes the comparison independent of the order in which the disk
    // lists the names.
    EXPECT_EQ(types, (std::map<std::string, T>{{"a.mp3", T::Regular},
                                               {"b.mp3", T::Regular},
                                               {"c.mp3", T::Link},
                                               {"sub.mp3", T::Folder}}));
    // A missing folder gives no result at all, which differs from the list of an empty folder.
    EXPECT_FALSE(files.listFolder(dir.file("none")));
}

} // namespace
} // namespace zelk::test
