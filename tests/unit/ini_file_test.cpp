/*
 * Checks the settings class on real files in a temporary folder: what it reads, the exact bytes it
 * writes, and what remains after a failure. A typical test lays down raw bytes, opens a TIniFile
 * on them, edits through it and compares the raw bytes again. Edits stay in memory until
 * UpdateFile or the destructor, so the bytes are compared after one of these. A second TIniFile on
 * the same path shows what was really stored, not what the first one remembers.
 */
#include "support/HostFiles.h"
#include "toolkit/IniFile.h"

#include "support/ScopedLimits.h"
#include "support/TempFolder.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Gives each test its own folder and a settings path in it, with no file there yet. The path is
// built from folder, so folder has to be declared first: members are initialised in the order of
// their declaration.
class IniFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.file("player.INI");

    // Counts the folder's entries. A default-built directory iterator is the end mark, so the
    // distance is the number of entries; a result of 1 after a write means that no temporary file
    // stayed beside the settings.
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()));
    }
};

// --- reading ---------------------------------------------------------------------------

struct IntegerCase {
    const char* stored;
    int expected;
};

class IniIntegerRead : public IniFileTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IniIntegerRead, ReadsIntegerOrDefault) {
    writeBytes(path, std::string("[Plor]\r\nTop=") + GetParam().stored + "\r\n");
    EXPECT_EQ(TIniFile(zelk::test::HostFiles(), path).ReadInteger("Plor", "Top", 110),
              GetParam().expected);
}

// Decimal, 0x and $ forms are accepted, with a sign and outer blanks. Hex may fill all 32 bits, so
// $FFFFFFFF wraps to -1, while $100000000 needs a 33rd bit and gives the default. Decimal has to
// fit an int: 2147483648 is one above INT_MAX and is refused, though -2147483648 fits. None of the
// valid values is 110, so that result can come from the default alone.
INSTANTIATE_TEST_SUITE_P(
    Values, IniIntegerRead,
    ::testing::Values(IntegerCase{"300", 300}, IntegerCase{"-7", -7}, IntegerCase{"0x20", 32},
                      IntegerCase{"0X1f", 31}, IntegerCase{"$20", 32}, IntegerCase{"-$10", -16},
                      IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"-2147483648", INT_MIN},
                      IntegerCase{"  42  ", 42}, IntegerCase{"abc", 110}, IntegerCase{"", 110},
                      IntegerCase{"12abc", 110}, IntegerCase{"1.5", 110}, IntegerCase{"0x", 110},
                      IntegerCase{"$", 110}, IntegerCase{"2147483648", 110},
                      IntegerCase{"$100000000", 110}));

TEST_F(IniFileTest, NamesMatchWithoutLetterCase) {
    writeBytes(path, "[plor]\r\ntop=300\r\n");
    TIniFile ini(zelk::test::HostFiles(), path);
    EXPECT_EQ(ini.ReadInteger("Plor", "Top", 110), 300);
    // Blanks around the requested name are dropped before the comparison.
    EXPECT_EQ(ini.ReadInteger("PLOR", " TOP ", 110), 300);
    EXPECT_TRUE(ini.SectionExists("Plor"));
    EXPECT_TRUE(ini.ValueExists("Plor", "Top"));
    EXPECT_FALSE(ini.ValueExists("Plor", "Left"));

    ini.WriteInteger("Plor", "Top", 5);
    ini.UpdateFile();
    // The write found the existing line and kept the file's own spelling of both names; a new
    // [Plor] section would show here.
    EXPECT_EQ(readBytes(path), "[plor]\r\ntop=5\r\n");
}

// The flag is read as an integer and compared with zero. Where the file holds a number, the
// default passed is the opposite of the expected answer, so a default returned by mistake would
// fail the check. Writing stores plain 1 or 0.
TEST_F(IniFileTest, FlagIsSetByAnyNonZeroInteger) {
    writeBytes(path, "[Stayontop]\nChecked=2\n[A]\nChecked=0\n[B]\nChecked=-1\n[C]\nChecked=yes\n");
    TIniFile ini(zelk::test::HostFiles(), path);
    EXPECT_TRUE(ini.ReadBool("Stayontop", "Checked", false));
    EXPECT_FALSE(ini.ReadBool("A", "Checked", true));
    EXPECT_TRUE(ini.ReadBool("B", "Checked", false));
    EXPECT_FALSE(ini.ReadBool("C", "Checked", false)); // not a number: the default
    EXPECT_TRUE(ini.ReadBool("Missing", "Checked", true));

    ini.WriteBool("A", "Checked", true);
    ini.WriteBool("B", "Checked", false);
    ini.UpdateFile();
    EXPECT_EQ(readBytes(path),
              "[Stayontop]\nChecked=2\n[A]\nChecked=1\n[B]\nChecked=0\n[C]\nChecked=yes\n");
}

TEST_F(IniFileTest, EmptyTextIsNotAMissingKey) {
    writeBytes(path, "[TextMess]\r\nText=\r\n[Ring]\r\nVisible=1\r\n");
    TIniFile ini(zelk::test::HostFiles(), path);
    // The key is there with nothing after the equals sign, so its empty text wins over the
    // default; the default is for a key or section that is absent.
    EXPECT_EQ(ini.ReadString("TextMess", "Text", "Текст сообщения"), "");
    EXPECT_EQ(ini.ReadString("Ring", "Hint", "default"), "default");
    EXPECT_EQ(ini.ReadString("Nowhere", "Text", "Текст сообщения"), "Текст сообщения");
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
    TIniFile ini(zelk::test::HostFiles(), path);
    EXPECT_EQ(ini.FileName(), path);
    EXPECT_EQ(ini.ReadInteger("Plor", "Top", 110), 110);
    EXPECT_FALSE(ini.SectionExists("Plor"));
    // Opening and reading must not create the file; that is left to a write.
    EXPECT_FALSE(std::filesystem::exists(path));

    ini.WriteInteger("Plor", "Top", -3);
    ini.WriteInteger("Plor", "Left", 200);
    ini.UpdateFile();
    // With no file to copy the line ends from, new lines get CRLF.
    EXPECT_EQ(readBytes(path), "[Plor]\r\nTop=-3\r\nLeft=200\r\n");
}

TEST_F(IniFileTest, GarbageFileReadsWithoutHarm) {
    using namespace std::string_literals;
    // The s suffix builds a std::string of the full length. As a plain C string the text would end
    // at the zero byte after "junk", and the section that the test looks for would be lost.
    writeBytes(path, "orphan=1\n\xff\xfe\x01junk\0bytes\n[unclosed\nno equals here\n"
                     "=novalue\n; Top=9\n[Plor]\n  Top  =  77  \r\n\x80\x81\n[]\nx=1\r"s);
    TIniFile ini(zelk::test::HostFiles(), path);
    EXPECT_EQ(ini.ReadInteger("Plor", "Top", 110), 77);
    EXPECT_EQ(ini.ReadString("", "orphan", "none"), "none"); // before any section: no section
    // The line [] opens a section whose name is empty, so this lookup finds x. Its line ends in a
    // lone CR, which counts as a line end and is not part of the value.
    EXPECT_EQ(ini.ReadString("", "x", "none"), "1");
    EXPECT_FALSE(ini.ValueExists("Plor", "; Top"));
    EXPECT_EQ(ini.ReadInteger("unclosed", "Top", 5), 5);
}

// If the three bytes of the mark counted as part of the first line, that line would not begin with
// a bracket and its section would go unnoticed. The mark also has to survive the rewrite.
TEST_F(IniFileTest, ByteOrderMarkDoesNotHideTheFirstSection) {
    writeBytes(path, "\xEF\xBB\xBF[Plor]\nTop=1\n");
    TIniFile ini(zelk::test::HostFiles(), path);
    EXPECT_EQ(ini.ReadInteger("Plor", "Top", 110), 1);
    ini.WriteInteger("Plor", "Top", 2);
    ini.UpdateFile();
    EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF[Plor]\nTop=2\n");
}

// Reading cuts a stored value to 2047 characters, counted as letters and not as bytes, while the
// file keeps all 3000. The Cyrillic letter takes two bytes in UTF-8, so 2047 of them are 4094
// bytes.
TEST_F(IniFileTest, LongValuesAreWrittenWholeButReadBackCut) {
    const std::string latin(3000, 'a');
    std::string cyrillic;
    for (int i = 0; i < 3000; ++i)
        cyrillic += "я";
    {
        TIniFile ini(zelk::test::HostFiles(), path);
        ini.WriteString("TextMess", "Text", latin);
        ini.WriteString("Cyr", "Text", cyrillic);
        ini.WriteString("Odd", "Text", "a" + cyrillic); // a byte count would split a letter
    }
    const std::string file = readBytes(path);
    EXPECT_NE(file.find("Text=" + latin + "\r\n"), std::string::npos);
    EXPECT_NE(file.find("Text=" + cyrillic + "\r\n"), std::string::npos);

    TIniFile ini(zelk::test::HostFiles(), path);
    EXPECT_EQ(ini.ReadString("TextMess", "Text", ""), latin.substr(0, 2047));
    EXPECT_EQ(ini.ReadString("Cyr", "Text", ""), cyrillic.substr(0, 2047 * 2));
    // One Latin letter and 2046 Cyrillic ones make 2047 characters in 4093 bytes. A cut at 4094
    // bytes would leave half a letter at the end.
    EXPECT_EQ(ini.ReadString("Odd", "Text", ""), "a" + cyrillic.substr(0, 2046 * 2));
    // The section does not exist, so the default comes back, and the cut does not apply to it.
    EXPECT_EQ(ini.ReadString("Short", "Text", std::string(3000, 'd')).size(), 3000u);
}

// Blanks around a value and outer quotes would be lost on reading, so they are quoted.
TEST_F(IniFileTest, TextRoundTripsExactly) {
    const std::string texts[] = {"  padded  ", "\"quoted\"", "'single'",          "say \"hi\"",
                                 "a=b;c",      "\"",         "Будильник включён", ""};
    {
        TIniFile ini(zelk::test::HostFiles(), path);
        for (std::size_t i = 0; i < std::size(texts); ++i)
            ini.WriteString("T", "K" + std::to_string(i), texts[i]);
    }
    TIniFile ini(zelk::test::HostFiles(), path);
    // The default is a dash, so a key that was not stored can be told from the last text, which is
    // stored empty.
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(ini.ReadString("T", "K" + std::to_string(i), "-"), texts[i]) << i;
    const std::string file = readBytes(path);
    // This text begins with a letter, so its quotes are not an outer pair and it goes to the file
    // as it is.
    EXPECT_NE(file.find("K3=say \"hi\"\r\n"), std::string::npos);
    EXPECT_NE(file.find("K0=\"  padded  \"\r\n"), std::string::npos);
}

// Only a matching pair of outer quotes is removed. The value of C opens with a double quote and
// ends with a single one, so both stay.
TEST_F(IniFileTest, QuotesWrittenByHandAreStrippedLikeWindowsDoes) {
    writeBytes(path, "[T]\nA=\"abc\"\nB='x y'\nC=\"abc'\n");
    TIniFile ini(zelk::test::HostFiles(), path);
    EXPECT_EQ(ini.ReadString("T", "A", ""), "abc");
    EXPECT_EQ(ini.ReadString("T", "B", ""), "x y");
    EXPECT_EQ(ini.ReadString("T", "C", ""), "\"abc'");
}

// A date is a count of days from 30.12.1899, with the time as the fraction: 7:30 is 7.5 / 24 =
// 0.3125, and 45351.5 is noon on 29.02.2024. Empty text and an hour of 25 give the default. A
// whole number of days is written without a time, so 0 becomes the bare date.
TEST_F(IniFileTest, DateTimeValues) {
    writeBytes(path, "[A]\nDateTime=\n[B]\nDateTime=25:00:00\n[C]\nDateTime=7:30\n");
    TIniFile ini(zelk::test::HostFiles(), path);
    EXPECT_EQ(ini.ReadDateTime("A", "DateTime", 1.5), 1.5);
    EXPECT_EQ(ini.ReadDateTime("B", "DateTime", 1.5), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadDateTime("C", "DateTime", 1.5), 0.3125);
    EXPECT_EQ(ini.ReadDateTime("Data", "DateTime", 0), 0);

    ini.WriteDateTime("Data", "DateTime", 0);
    ini.WriteDateTime("D2", "DateTime", 0.3125);
    ini.WriteDateTime("D3", "DateTime", 45351.5);
    ini.UpdateFile();
    EXPECT_NE(readBytes(path).find("[Data]\nDateTime=30.12.1899\n[D2]\nDateTime=30.12.1899 "
                                   "7:30:00\n[D3]\nDateTime=29.02.2024 12:00:00\n"),
              std::string::npos);
    TIniFile again(zelk::test::HostFiles(), path);
    EXPECT_DOUBLE_EQ(again.ReadDateTime("D2", "DateTime", -1), 0.3125);
    EXPECT_DOUBLE_EQ(again.ReadDateTime("D3", "DateTime", -1), 45351.5);
}

// --- writing ---------------------------------------------------------------------------

TEST_F(IniFileTest, ReplaceKeepsEveryOtherLineByteForByte) {
    const std::string before = "; settings\n\n[Plor]\n  Top = 10   \nUnknown=x\n# not ours\n"
                               "\n[Other]\r\nTop=1\r\n";
    writeBytes(path, before);
    TIniFile ini(zelk::test::HostFiles(), path);
    ini.WriteInteger("Plor", "Top", 300);
    ini.UpdateFile();
    // Just the value changes: the indent and the blanks around the equals sign stay, the blanks
    // after the old 10 go, and LF and CRLF lines keep their own ends.
    EXPECT_EQ(readBytes(path), "; settings\n\n[Plor]\n  Top = 300\nUnknown=x\n# not ours\n"
                               "\n[Other]\r\nTop=1\r\n");
    EXPECT_EQ(TIniFile(zelk::test::HostFiles(), path).ReadInteger("Plor", "Top", 0), 300);
}

// The new key goes after the last key line of its section, not right before the next header, so
// the comment and blank line that lead to [SoundPos] stay with it. The file ends without a line
// end, so Progress=5 has to get one before ShowHint can follow.
TEST_F(IniFileTest, NewKeyGoesToTheEndOfItsSection) {
    writeBytes(path, "[Plor]\nTop=1\n; about the next\n\n[SoundPos]\nProgress=5");
    TIniFile ini(zelk::test::HostFiles(), path);
    ini.WriteInteger("Plor", "Left", 200);
    ini.WriteInteger("SoundPos", "ShowHint", 1);
    ini.UpdateFile();
    EXPECT_EQ(readBytes(path), "[Plor]\nTop=1\nLeft=200\n; about the next\n\n[SoundPos]\n"
                               "Progress=5\nShowHint=1\n");
}

TEST_F(IniFileTest, NewSectionGoesToTheEndOfTheFile) {
    writeBytes(path, "[Plor]\r\nTop=1");
    TIniFile ini(zelk::test::HostFiles(), path);
    ini.WriteString("TextMess", "Text", "Текст сообщения");
    ini.UpdateFile();
    // The unfinished last line is closed first; otherwise the new header would be glued to Top=1.
    EXPECT_EQ(readBytes(path), "[Plor]\r\nTop=1\r\n[TextMess]\r\nText=Текст сообщения\r\n");
}

// Sections whose names differ in case alone are searched together in file order, so Top is 1 and
// Left comes from the second part. Deleting has to remove Top from both parts: if Top=3 stayed,
// the key would come back with another value.
TEST_F(IniFileTest, DuplicateSectionsActAsOne) {
    writeBytes(path, "[Plor]\nTop=1\n[x]\n[plor]\nLeft=2\nTop=3\n");
    TIniFile ini(zelk::test::HostFiles(), path);
    EXPECT_EQ(ini.ReadInteger("Plor", "Top", 0), 1); // first one wins
    EXPECT_EQ(ini.ReadInteger("Plor", "Left", 0), 2);
    ini.DeleteKey("Plor", "Top");
    EXPECT_FALSE(ini.ValueExists("Plor", "Top"));
    ini.UpdateFile();
    EXPECT_EQ(readBytes(path), "[Plor]\n[x]\n[plor]\nLeft=2\n");
    ini.EraseSection("PLOR");
    ini.UpdateFile();
    EXPECT_EQ(readBytes(path), "[x]\n");
    EXPECT_FALSE(ini.SectionExists("Plor"));
}

// Each of these would change the meaning of the file when read again: a line break starts another
// line, an equals sign ends the key early, and a semicolon turns the line into a comment. They are
// refused by an exception at the call, not at the later update.
TEST_F(IniFileTest, NamesAndValuesTheFormatCannotHoldAreRefused) {
    TIniFile ini(zelk::test::HostFiles(), path);
    EXPECT_THROW(ini.WriteString("T", "K", "two\nlines"), std::invalid_argument);
    // The explicit length keeps the zero byte in the string; built from the bare literal it would
    // end before it and be accepted.
    EXPECT_THROW(ini.WriteString("T", "K", std::string("nul\0", 4)), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("T", "a=b", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("T", " ", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("T", ";K", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("T\r\n[X]", "K", "v"), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(IniFileTest, UpdateFileRecreatesARemovedFile) {
    TIniFile ini(zelk::test::HostFiles(), path);
    ini.WriteInteger("Plor", "Top", 1);
    // This remove returns false instead of throwing when there is no file, so the test does not
    // depend on whether the first write already made one.
    std::filesystem::remove(path);
    ini.UpdateFile();
    EXPECT_EQ(readBytes(path), "[Plor]\r\nTop=1\r\n");
}

// The file behind the link has to get the new bytes and keep its mode. Putting a new file in place
// of the link itself would leave the old bytes in the target and fail the first two checks.
TEST_F(IniFileTest, WriteThroughASymbolicLinkKeepsTheLink) {
    const std::string target = folder.file("real.INI");
    writeBytes(target, "[Plor]\nTop=1\n");
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, path);
    TIniFile(zelk::test::HostFiles(), path).WriteInteger("Plor", "Top", 2);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readBytes(target), "[Plor]\nTop=2\n");
    struct stat st {};
    ::stat(target.c_str(), &st);
    // The mask drops the file type bits, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// --- failures --------------------------------------------------------------------------

// A failed write names the path, leaves the file and the object as they were.
void expectUnableToWrite(TIniFile& ini, const std::string& path) {
    // FAIL returns from this helper without throwing, so the handler does not catch it. The
    // caller's test goes on after that, already marked as failed.
    try {
        ini.WriteInteger("Plor", "Top", 999);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // Both sides are C strings here, so the text is compared; EXPECT_EQ would compare the two
        // pointers.
        EXPECT_STREQ(e.what(), ("Не удаётся записать файл " + path).c_str());
    }
    // A refused value must not be readable either, or memory and file would disagree.
    EXPECT_NE(ini.ReadInteger("Plor", "Top", 0), 999);
}

TEST_F(IniFileTest, ReadOnlyFileIsNotWritten) {
    writeBytes(path, "[Plor]\nTop=1\n");
    ::chmod(path.c_str(), 0444);
    TIniFile ini(zelk::test::HostFiles(), path);
    expectUnableToWrite(ini, path);
    EXPECT_EQ(readBytes(path), "[Plor]\nTop=1\n");
}

TEST_F(IniFileTest, MissingFolderIsReported) {
    const std::string nowhere = folder.file("gone/player.INI");
    TIniFile ini(zelk::test::HostFiles(), nowhere);
    expectUnableToWrite(ini, nowhere);
}

TEST_F(IniFileTest, ReadOnlyFolderIsReported) {
    // Permission bits do not hold back root, so the refusal could not be provoked there.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    writeBytes(path, "[Plor]\nTop=1\n");
    ::chmod(folder.path().c_str(), 0555);
    TIniFile ini(zelk::test::HostFiles(), path);
    expectUnableToWrite(ini, path);
    EXPECT_EQ(readBytes(path), "[Plor]\nTop=1\n");
}

TEST_F(IniFileTest, WriteCutShortLeavesTheOldFileWhole) {
    const std::string before = "[Plor]\nTop=1\n" + std::string(5000, ';') + "\n";
    writeBytes(path, before);
    TIniFile ini(zelk::test::HostFiles(), path);
    // This write is accepted because the limit is not set yet; the failure is meant to come later,
    // in UpdateFile.
    ini.WriteInteger("Plor", "Top", 2);
    {
        test::ScopedFileSizeLimit limit(1000); // the new file stops half way
        try {
            ini.UpdateFile();
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), ("Не удаётся записать файл " + path).c_str());
        }
    }
    // The limit ended at the brace above, but ini is still alive, so its destructor cannot have
    // touched the file before this comparison.
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(filesInFolder(), 1u); // no temporary file left behind
}

// A file that exists but could not be read (here: no descriptor left) gives the defaults,
// and a write must not replace its unseen lines by this one key.
TEST_F(IniFileTest, FileThatCouldNotBeReadIsNotReplaced) {
    if (!test::kNoNewFilesPossible) GTEST_SKIP() << "the sanitizers need free descriptors";
    const std::string before = "[Plor]\r\nTop=1\r\n[Other]\r\nKey=5\r\n";
    writeBytes(path, before);
    // The object has to be built while no descriptor is free and used after the limit is lifted,
    // so it lives outside the inner scope and is filled by emplace.
    std::optional<TIniFile> ini;
    {
        test::ScopedNoNewFiles limit;
        ini.emplace(zelk::test::HostFiles(), path);
    }
    EXPECT_EQ(ini->ReadInteger("Plor", "Top", 110), 110);
    // The file could be opened again by now, yet the write is still refused: the object remembers
    // that it did not see the old lines.
    expectUnableToWrite(*ini, path);
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(IniFileTest, TempFileThatCannotBeCreatedLeavesTheOldFileWhole) {
    if (!test::kNoNewFilesPossible) GTEST_SKIP() << "the sanitizers need free descriptors";
    writeBytes(path, "[Plor]\nTop=1\n");
    TIniFile ini(zelk::test::HostFiles(), path);
    {
        test::ScopedNoNewFiles limit;
        // The file was read before the limit, so here it is the write that lacks a descriptor, not
        // the reading.
        expectUnableToWrite(ini, path);
    }
    EXPECT_EQ(readBytes(path), "[Plor]\nTop=1\n");
    ini.WriteInteger("Plor", "Top", 2); // the object is still usable afterwards
    ini.UpdateFile();
    EXPECT_EQ(readBytes(path), "[Plor]\nTop=2\n");
}

} // namespace
} // namespace zelk
