/*
 * Pins down how TStringList splits text into lines, joins them again, moves them to and from
 * files, and checks its indexes. One table of inputs runs through both SetText and LoadFromFile,
 * so the two must agree on every rule. Files live in a temporary folder made by each test that
 * needs one. Failures arrive as exceptions, and the tests also check that a failed load keeps the
 * list and a failed save keeps the old file.
 */
#include "support/HostFiles.h"
#include "toolkit/StringList.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>

namespace zelk {
namespace {

using namespace std::string_literals;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;
using Lines = std::vector<std::string>;

struct ReadCase {
    std::string bytes;
    Lines lines;
};

// GoogleTest finds this by argument lookup and uses it to show a failing parameter as a quoted
// string; its fallback would be a dump of the object's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.bytes);
}

class StringListReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StringListReading, SetText) {
    TStringList list;
    // SetText must replace the content, so this line may not appear in the result.
    list.Add("left over");
    list.SetText(GetParam().bytes);
    EXPECT_EQ(list.Strings(), GetParam().lines);
}

TEST_P(StringListReading, LoadFromFile) {
    TempFolder folder;
    const std::string path = folder.file("list.ZelkList");
    writeBytes(path, GetParam().bytes);
    TStringList list;
    list.LoadFromFile(zelk::test::HostFiles(), path);
    EXPECT_EQ(list.Strings(), GetParam().lines);
}

// CR, LF and CRLF each end one line, but LF followed by CR counts as two ends: "a\n\rb" gives "a",
// "" and "b". A final line end adds no empty line. A zero byte ends the text, so "a\0b\r\nc" gives
// just "a"; the s suffix keeps such bytes in the string. Blanks, a byte order mark and invalid
// UTF-8 come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rules, StringListReading,
    ::testing::Values(ReadCase{"", {}}, ReadCase{"a", {"a"}}, ReadCase{"a\r\n", {"a"}},
                      ReadCase{"a\r\nb", {"a", "b"}}, ReadCase{"a\nb\n", {"a", "b"}},
                      ReadCase{"a\rb\r", {"a", "b"}}, ReadCase{"a\n\rb", {"a", "", "b"}},
                      ReadCase{"a\r\r\nb", {"a", "", "b"}},
                      ReadCase{"a\r\n\r\nb\r\n", {"a", "", "b"}}, ReadCase{"\r\n", {""}},
                      ReadCase{"\n\n", {"", ""}}, ReadCase{"a\0b\r\nc"s, {"a"}},
                      ReadCase{"a\r\n\0\r\nc"s, {"a"}}, ReadCase{"\0a"s, {}},
                      ReadCase{" C:\\x y.mp3 \t\r\n;x\r\n", {" C:\\x y.mp3 \t", ";x"}},
                      ReadCase{"\xEF\xBB\xBF/музыка/трек.mp3\n\xff\xfe",
                               {"\xEF\xBB\xBF/музыка/трек.mp3", "\xff\xfe"}}));

TEST(StringList, TextPutsCrLfAfterEveryLine) {
    TStringList list;
    // No lines give no text at all, whereas a single empty line gives a CRLF.
    EXPECT_EQ(list.Text(), "");
    list.Add("/music/a.mp3");
    list.Add("");
    list.Add("/музыка/б.mp3");
    EXPECT_EQ(list.Text(), "/music/a.mp3\r\n\r\n/музыка/б.mp3\r\n");
}

TEST(StringList, SaveAndLoadRoundTrip) {
    TempFolder folder;
    const std::string path = folder.file("quicksave.ZelkList");
    TStringList list;
    // An empty list still creates the file, with zero bytes.
    list.SaveToFile(zelk::test::HostFiles(), path);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    for (const char* line : {"/a/1.mp3", "", "relative.wav", "/м/2.wma"})
        list.Add(line);
    list.SaveToFile(zelk::test::HostFiles(), path);
    EXPECT_EQ(readBytes(path), "/a/1.mp3\r\n\r\nrelative.wav\r\n/м/2.wma\r\n");

    TStringList back;
    back.LoadFromFile(zelk::test::HostFiles(), path);
    EXPECT_EQ(back.Strings(), list.Strings());
}

TEST(StringList, FileThatCannotBeOpenedLeavesTheListAlone) {
    TempFolder folder;
    TStringList list;
    list.Add("kept");
    // A pipe would wait for a writer for ever, a device never ends.
    const std::string fifo = folder.file("fifo.ZelkList");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A missing file, a folder, a pipe and an endless device must all be refused with the same
    // message, without blocking.
    for (const std::string& path : {folder.file("missing.ZelkList"), folder.path().string(), fifo,
                                    std::string("/dev/zero")}) {
        try {
            list.LoadFromFile(zelk::test::HostFiles(), path);
            FAIL() << path;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), ("Не удаётся открыть файл " + path).c_str());
        }
    }
    EXPECT_EQ(list.Strings(), Lines{"kept"});
}

TEST(StringList, FileThatCannotBeCreatedIsReportedAndOldOneKept) {
    TempFolder folder;
    TStringList list;
    list.Add("new");

    // The folder stays writable, so a save that swapped in a new file would get past the 0444
    // mode; the unchanged bytes at the end rule that out.
    const std::string readOnly = folder.file("old.ZelkList");
    writeBytes(readOnly, "old\r\n");
    ::chmod(readOnly.c_str(), 0444);
    for (const std::string& path :
         {readOnly, folder.file("gone/list.txt"), folder.path().string()}) {
        try {
            list.SaveToFile(zelk::test::HostFiles(), path);
            FAIL() << path;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), ("Не удаётся создать файл " + path).c_str());
        }
    }
    EXPECT_EQ(readBytes(readOnly), "old\r\n");
}

TEST(StringList, Editing) {
    TStringList list;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("d"), 1);
    list.Insert(0, "a");
    list.Insert(2, "c");
    // Inserting at the count is allowed and appends: there are four lines here, so index 4 puts
    // "e" last.
    list.Insert(4, "e");
    EXPECT_EQ(list.Strings(), (Lines{"a", "b", "c", "d", "e"}));
    list.Delete(1);
    list[0] = "A";
    EXPECT_EQ(list.Strings(), (Lines{"A", "c", "d", "e"}));
    EXPECT_EQ(list.IndexOf("d"), 2);
    EXPECT_EQ(list.IndexOf("a"), -1); // case matters
    EXPECT_EQ(list.Count(), 4);

    // With four lines, reading and deleting accept 0 to 3, while Insert also accepts 4, hence the
    // 5 below.
    EXPECT_THROW(list[4], std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    EXPECT_THROW(list.Delete(4), std::out_of_range);
    EXPECT_THROW(list.Insert(5, "x"), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
} // namespace zelk
