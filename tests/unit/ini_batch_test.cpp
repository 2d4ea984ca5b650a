// The settings batch: kept in memory, checked at its first write, written once; its bytes
// are those of the writer that replaced the file at every write.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/FakeFileSystem.h"
#include "support/ReferenceIniWriter.h"
#include "toolkit/IniFile.h"

namespace zelk {
namespace {

using test::FakeFileSystem;
using test::ReferenceIniWriter;

const std::string kPath = "/home/user/.config/zelkmusic/zelkmusic.INI";

// Names that collide in letter case and blanks, so lookups and inserts meet duplicates.
const std::vector<std::string> kSections = {"Plor",     "plor",       "PlayList", " Edit12 ",
                                            "SoundPos", "MiniPlayer", "Новая"};
const std::vector<std::string> kKeys = {"Top", "TOP", "Left", "Visible", "Progress", "Text"};
// The values cover empty text, outer blanks, both kinds of quotes, an equals sign and letters of
// more than one byte.
const std::vector<std::string> kValues = {"0",     "1",   "-7",  "",      " padded ",
                                          "\"q\"", "'x'", "a=b", "Текст", "0x20"};

// Draws random settings files and batches of edits from one seeded generator. The draws form a
// single sequence, so calling file() and batch() in another order gives other data for the same
// seed.
class RandomIni {
public:
    explicit RandomIni(unsigned seed) : rng_(seed) {}

    // Joins up to 39 random lines into one text; below(40) can give 0, which leaves an empty file
    // or a bare byte order mark. Draws 5 to 7 fall to the default branch, so about three lines in
    // eight hold a key.
    std::string file() {
        const std::vector<std::string> eols = {"\r\n", "\n", "\r"};
        const std::string& eol = pick(eols);
        std::string out = chance(10) ? "\xEF\xBB\xBF" : "";
        const int lines = below(40);
        for (int i = 0; i < lines; ++i) {
            switch (below(8)) {
            case 0:
                out += "[" + pick(kSections) + "]";
                break;
            case 1:
                out += "; comment";
                break;
            case 2:
                out += "";
                break;
            case 3:
                out += "garbage line";
                break;
            case 4:
                out += "  [" + pick(kSections) + "]  trailing";
                break;
            default:
                out += pick(kKeys) + (chance(2) ? " = " : "=") + pick(kValues);
                break;
            }
            // Now and then a foreign line end, and the last line without one.
            if (i + 1 < lines || chance(2)) out += chance(8) ? pick(eols) : eol;
        }
        return out;
    }

    // Sends one step to either writer; they need no common base class, just these four method
    // names. Ops 0 and 1 remove, 2 writes a number, and 3 and 4 both land in the default branch.
    template <class Writer> void apply(Writer& w, int op, const std::string& s,
                                       const std::string& k, const std::string& v) {
        switch (op) {
        case 0:
            w.EraseSection(s);
            break;
        case 1:
            w.DeleteKey(s, k);
            break;
        case 2:
            // The number comes from the byte length of the text: empty text gives -3, three bytes
            // give 0 and the ten UTF-8 bytes of "Текст" give 7. The cast comes before the
            // subtraction because size() is unsigned and 0 - 3 would wrap.
            w.WriteInteger(s, k, static_cast<int>(v.size()) - 3);
            break;
        default:
            w.WriteString(s, k, v);
            break;
        }
    }

    struct Step {
        int op;
        std::string section, key, value;
    };
    // Makes 1 to 25 steps. About one in twelve is a removal; the others draw op 2 to 4, so text is
    // written about twice as often as a number. A braced list evaluates its items from left to
    // right, which fixes the order of these draws.
    std::vector<Step> batch() {
        std::vector<Step> steps;
        const int n = 1 + below(25);
        for (int i = 0; i < n; ++i)
            steps.push_back({chance(12) ? below(2) : 2 + below(3), pick(kSections), pick(kKeys),
                             pick(kValues)});
        return steps;
    }

private:
    // Both bounds are inclusive, so the result lies in 0 to n - 1 and n has to be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int oneIn) { return below(oneIn) == 0; }
    const std::string& pick(const std::vector<std::string>& from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }
    std::mt19937 rng_;
};

TEST(IniBatch, WritesTheSameBytesAsReplacingTheFileAtEveryWrite) {
    for (unsigned seed = 1; seed <= 600; ++seed) {
        RandomIni random(seed);
        const std::string original = random.file();
        FakeFileSystem files;
        files.addFile(kPath, original);
        ReferenceIniWriter reference(original);
        {
            // The destructor writes the batch at the closing brace, so this scope has to end
            // before the bytes are compared.
            TIniFile ini(files, kPath);
            for (const auto& step : random.batch()) {
                random.apply(reference, step.op, step.section, step.key, step.value);
                random.apply(ini, step.op, step.section, step.key, step.value);
            }
        }
        ASSERT_EQ(files.bytes(kPath), reference.Bytes()) << "seed " << seed << "\n" << original;
    }
}

TEST(IniBatch, ReadsItsOwnWritesAndReachesTheFileOnceAtTheEnd) {
    FakeFileSystem files;
    files.addFile(kPath, "[Plor]\r\nTop=1\r\n");
    {
        TIniFile ini(files, kPath);
        for (int i = 0; i < 90; ++i)
            ini.WriteInteger("Section" + std::to_string(i), "Checked", i);
        // The name differs from the stored [Plor] and Top in letter case alone, so this has to
        // change the existing line instead of adding a section.
        ini.WriteInteger("plor", "top", 5);
        EXPECT_EQ(ini.ReadInteger("PLOR", "Top", 0), 5);
        EXPECT_EQ(ini.ReadInteger("Section89", "Checked", 0), 89);
        EXPECT_EQ(files.bytes(kPath), "[Plor]\r\nTop=1\r\n") << "nothing written before the end";
        EXPECT_EQ(files.replacements, 0);
    }
    EXPECT_EQ(files.replacements, 1);
    EXPECT_TRUE(files.bytes(kPath).starts_with("[Plor]\r\nTop=5\r\n[Section0]\r\nChecked=0\r\n"));
    EXPECT_EQ(files.under("/home/user/.config/zelkmusic").size(), 1u) << "no temporary file left";
}

TEST(IniBatch, ARefusedFirstWriteLeavesFileAndMemoryAsTheyWere) {
    struct Case {
        const char* what;
        std::uint32_t fileMode, folderMode;
    };
    // In each case one mode forbids writing and the other allows it, so neither refusal can hide
    // behind the other.
    for (const Case c :
         {Case{"read-only file", 0444, 0755}, Case{"read-only folder", 0644, 0555}}) {
        SCOPED_TRACE(c.what);
        FakeFileSystem files;
        files.addFolder("/home/user/.config/zelkmusic", c.folderMode);
        files.addFile(kPath, "[Plor]\r\nTop=1\r\n", c.fileMode);
        TIniFile ini(files, kPath);
        try {
            ini.WriteInteger("Plor", "Top", 2);
            FAIL() << "the write was not refused";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), "Не удаётся записать файл " + kPath);
        }
        EXPECT_EQ(ini.ReadInteger("Plor", "Top", 0), 1);
        EXPECT_EQ(files.bytes(kPath), "[Plor]\r\nTop=1\r\n");
        EXPECT_EQ(files.under("/home/user/.config/zelkmusic").size(), 1u);
    }
}

TEST(IniBatch, ADanglingLinkIsWrittenThroughToItsTarget) {
    FakeFileSystem files;
    files.addFolder("/home/user/dotfiles");
    // The target is relative to the link's own folder: two steps up from
    // /home/user/.config/zelkmusic is /home/user, which leads to /home/user/dotfiles.
    files.addLink(kPath, "../../dotfiles/zelkmusic.INI");
    // The unnamed object dies at the end of this statement, and its destructor writes the file.
    TIniFile(files, kPath).WriteInteger("Plor", "Top", 7);
    EXPECT_TRUE(files.isLink(kPath));
    EXPECT_EQ(files.bytes("/home/user/dotfiles/zelkmusic.INI"), "[Plor]\r\nTop=7\r\n");
}

TEST(IniBatch, ADanglingLinkIntoNothingIsReportedAndStaysALink) {
    FakeFileSystem files;
    files.addLink(kPath, "/gone/zelkmusic.INI");
    TIniFile ini(files, kPath);
    EXPECT_THROW(ini.WriteInteger("Plor", "Top", 7), std::runtime_error);
    EXPECT_TRUE(files.isLink(kPath));
}

TEST(IniBatch, AnotherUsersLinkInASharedFolderIsNeitherReadNorFollowed) {
    FakeFileSystem files;
    const std::string shared = "/srv/drop/zelkmusic.INI";
    // Mode 01777 lets everyone create entries here, with the sticky bit set, as is usual for /tmp.
    files.addFolder("/srv/drop", 01777, 0);
    files.addFile("/home/user/private.INI", "[Plor]\r\nTop=3\r\n");
    files.addLink(shared, "/home/user/private.INI", FakeFileSystem::kOther);
    TIniFile ini(files, shared);
    // The linked file holds 3, so getting the default 110 shows that the link was not followed for
    // reading.
    EXPECT_EQ(ini.ReadInteger("Plor", "Top", 110), 110);
    EXPECT_THROW(ini.WriteInteger("Plor", "Top", 9), std::runtime_error);
    EXPECT_EQ(files.bytes("/home/user/private.INI"), "[Plor]\r\nTop=3\r\n");

    // The user's own link there is followed as anywhere else.
    files.addLink(shared, "/home/user/private.INI", FakeFileSystem::kUser);
    EXPECT_EQ(TIniFile(files, shared).ReadInteger("Plor", "Top", 110), 3);
}

} // namespace
} // namespace zelk
