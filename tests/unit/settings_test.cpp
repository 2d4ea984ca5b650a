/*
 * Tests how the player's settings travel between disk and windows: where the files live, how
 * config.ini is parsed, how stored keys reach the controls, and what the windows write when they
 * close. The reading and restoring cases are tables of input text and expected state, each run on
 * a fresh fixture. Files must be written before start(), since that is when the settings are read.
 * The last group also moves the fake clock forward, because part of the start-up is deferred until
 * the event loop runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"
#include "settings/ConfigIni.h"
#include "settings/SettingsPaths.h"
#include "support/HostFiles.h"
#include "support/PlayerFixture.h"
#include "support/TempFolder.h"
#include "toolkit/DateTime.h"

namespace zelk::test {

namespace {

// INI text with the CR LF line ends the player writes.
std::string lines(std::initializer_list<std::string> ls) {
    std::string out;
    // The last line gets its CR LF too, so the result can be compared with a whole file.
    for (const auto& l : ls)
        out += l + "\r\n";
    return out;
}

TDateTime at(int y, int mo, int d, int h, int mi, int s) {
    // The encoded result is dereferenced unchecked, so the arguments must form a valid date and
    // time. Milliseconds are fixed at zero.
    return *EncodeDateTime({y, mo, d, h, mi, s, 0});
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    // Counts copies, not bytes: 3000 copies of a Cyrillic letter are 3000 characters but 6000
    // bytes in UTF-8. Zero or a negative count gives an empty string.
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Sets (or with nullptr unsets) an environment variable for one scope.
class ScopedVar {
public:
    ScopedVar(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // An empty optional means the variable was not set, so it is unset again. One that was set to
    // an empty text gets that empty text back.
    ~ScopedVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Kept as a pointer, so the name must outlive the object. The callers pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

// ---------------------------------------------------------------------------
// Where the files live.

TEST(SettingsPathsTest, IniPathReplacesOrAppendsTheExtension) {
    // Only a dot after the last slash starts an extension. The dot in "p.d" belongs to the folder,
    // so ".INI" is appended there, while "b.c.d" loses just its final ".d".
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/player/player.exe", "/opt/player/player.INI"},
        {"/opt/player/zelkmusic", "/opt/player/zelkmusic.INI"},
        {"/opt/p.d/zelkmusic", "/opt/p.d/zelkmusic.INI"},
        {"/opt/a/b.c.d", "/opt/a/b.c.INI"},
    };
    for (auto [exe, ini] : cases)
        EXPECT_EQ(IniPathFor(exe), ini) << exe;
}

TEST(SettingsPathsTest, BesideTheExecutableWhenItsFolderCanBeWritten) {
    TempFolder dir;
    const auto p = SettingsPaths::ForExecutable(zelk::test::HostFiles(), dir.file("zelkmusic"));
    EXPECT_EQ(p.ini, dir.file("zelkmusic.INI"));
    EXPECT_EQ(p.config, dir.file("config.ini"));
    EXPECT_EQ(p.quickSave, dir.file("quicksave.ZelkList"));
}

TEST(SettingsPathsTest, InTheUsersConfigFolderOtherwise) {
    TempFolder home;
    // This folder does not exist, so the files cannot go beside the executable and the choice
    // falls to the user's configuration folder.
    const std::string exe = "/nonexistent-zelk-folder/bin/zelkmusic";
    {
        // The variable is restored at the end of this block, so the next block does not inherit
        // it.
        ScopedVar xdg("XDG_CONFIG_HOME", home.file("cfg").c_str());
        const auto p = SettingsPaths::ForExecutable(zelk::test::HostFiles(), exe);
        EXPECT_EQ(p.ini, home.file("cfg") + "/zelkmusic/zelkmusic.INI");
        EXPECT_EQ(p.config, home.file("cfg") + "/zelkmusic/config.ini");
        EXPECT_EQ(p.quickSave, home.file("cfg") + "/zelkmusic/quicksave.ZelkList");
        // The call also creates the folder it names, parents included: "cfg" did not exist before.
        EXPECT_TRUE(std::filesystem::is_directory(home.file("cfg") + "/zelkmusic"));
    }
    {
        // A relative XDG_CONFIG_HOME does not count.
        ScopedVar xdg("XDG_CONFIG_HOME", "relative/cfg");
        // HOME points into the temporary folder, so the fallback to ".config" does not touch the
        // real one of whoever runs the tests.
        ScopedVar h("HOME", home.path().c_str());
        EXPECT_EQ(SettingsPaths::ForExecutable(zelk::test::HostFiles(), exe).ini,
                  home.file(".config") + "/zelkmusic/zelkmusic.INI");
    }
}

TEST(ConfigIniTest, LinesAreNumbersWithTheFractionCutOff) {
    TempFolder dir;
    const std::string path = dir.file("config.ini");
    using N = std::optional<std::int64_t>;
    struct Case {
        const char* text;
        // In the order of the file's lines: length first, then position, then list index. An empty
        // optional stands for a line that is missing or not a number.
        N length, position, index;
    };
    // Comma and point both end the whole part, and the cut goes towards zero, so "-2,7" gives -2
    // and not -3. Spaces around a number are ignored and "1e3" is 1000, but the hexadecimal "0x10"
    // is refused, unlike in the settings file. A blank line keeps its place: in the third case
    // "abc" is still read as the index.
    const Case cases[] = {
        {"200000\r\n5000\r\n3\r\n", 200000, 5000, 3},
        {"1.9\r\n-2,7\r\n+3", 1, -2, 3},
        {" 5 \r\n\r\nabc\r\n", 5, std::nullopt, std::nullopt},
        {"0x10\r\n1e3\r\n-1\r\n", std::nullopt, 1000, -1},
        {"7", 7, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        writeBytes(path, c.text);
        const auto read = ReadConfigIni(zelk::test::HostFiles(), path);
        // An empty file still yields a result, with all three values empty. Only a missing file
        // yields none, as the check after the loop shows.
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(read->length, c.length) << c.text;
        EXPECT_EQ(read->position, c.position) << c.text;
        EXPECT_EQ(read->index, c.index) << c.text;
    }
    EXPECT_FALSE(ReadConfigIni(zelk::test::HostFiles(), dir.file("missing.ini")));
    // An index of -1 is written out like any other number, so the file has three lines here even
    // when no track is selected.
    WriteConfigIni(zelk::test::HostFiles(), path, 180000, 0, -1);
    EXPECT_EQ(readBytes(path), "180000\r\n0\r\n-1\r\n");
}

// ---------------------------------------------------------------------------
// Reading: each case starts the player on a hand-written settings file.

struct ReadCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string ini;
    // Gets the fake platform for effects that show outside the controls, such as the taskbar flag.
    // Most checks ignore it.
    std::function<void(FakePlatform&)> check;
};

class SettingsReadTest : public PlayerFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ReadsIntoTheControls) {
    // The file has to exist before start(), which reads it. The clock is not moved here, so the
    // checks see the state before the deferred start-up steps.
    writeFile(iniPath(), GetParam().ini);
    start();
    GetParam().check(fake);
}

// The checks use the global window pointers when they are called, after start(), and not when this
// table is built. That lets the table be initialised before any window exists.
const ReadCase readCases[] = {
    {"LowerCaseNames", lines({"[plor]", "top=300"}),
     [](FakePlatform&) { EXPECT_EQ(Plor->Top(), 300); }},
    {"HexWithPrefix0x", lines({"[Plor]", "Top=0x20"}),
     [](FakePlatform&) { EXPECT_EQ(Plor->Top(), 32); }},
    {"HexWithDollar", lines({"[Plor]", "Top=$20"}),
     [](FakePlatform&) { EXPECT_EQ(Plor->Top(), 32); }},
    {"NotANumberGivesTheDefault", lines({"[Plor]", "Top=abc", "Left="}),
     [](FakePlatform&) {
         // Text that is no number and an empty value are treated alike: both fall back to the
         // key's own default, 110 and 200.
         EXPECT_EQ(Plor->Top(), 110);
         EXPECT_EQ(Plor->Left(), 200);
     }},
    {"OffScreenPositionsAreApplied", lines({"[Plor]", "Top=-5000", "Left=99999"}),
     [](FakePlatform&) {
         // Positions are not moved back onto the screen, neither negative ones nor very large
         // ones.
         EXPECT_EQ(Plor->Top(), -5000);
         EXPECT_EQ(Plor->Left(), 99999);
     }},
    {"TwoIsChecked", lines({"[Stayontop]", "Checked=2"}),
     [](FakePlatform&) {
         // A stored 2 counts as checked, and the option then also sets the main window's style,
         // although the file has no FormStyle key.
         EXPECT_TRUE(Options->Stayontop.Checked());
         EXPECT_EQ(Plor->FormStyle(), TFormStyle::StayOnTop);
     }},
    {"UncheckedOptionLeavesTheStoredStyle", lines({"[Plor]", "FormStyle=3"}),
     [](FakePlatform&) { EXPECT_EQ(Plor->FormStyle(), TFormStyle::StayOnTop); }},
    {"EmptyTextIsNotTheDefault",
     lines({"[TextMess]", "Text=", "[KeyPlay]", "Text=", "[Edit1]", "Text="}),
     [](FakePlatform&) {
         // For texts an empty value is a real value and is kept, while an empty number, such as
         // "Left=" above, gives the default.
         EXPECT_EQ(Options->TextMess.Text(), "");
         EXPECT_EQ(Options->KeyPlay.Text(), "");
         EXPECT_EQ(Options->Edit1.Text(), "");
     }},
    {"MissingRingHintReplacesTheDesignHint", lines({"[Ring]", "Visible=1"}),
     [](FakePlatform&) {
         EXPECT_TRUE(Plor->Ring.Visible());
         // The stored default of this hint is empty, so a file without the key clears the text the
         // control was designed with.
         EXPECT_EQ(Plor->Ring.Hint(), "");
     }},
    {"LongTextIsCutAt2047Characters", lines({"[TextMess]", "Text=" + repeat("я", 3000)}),
     [](FakePlatform&) { EXPECT_EQ(Options->TextMess.Text(), repeat("я", 2047)); }},
    {"KeyBindingsAsStored", lines({"[KeyStop]", "Text=81", "[Edit2]", "Text=Q"}),
     [](FakePlatform&) {
         // A key's code and the name shown for it are stored apart and not derived from each
         // other. KeyPlay is not in the file and keeps its default.
         EXPECT_EQ(Options->KeyStop.Text(), "81");
         EXPECT_EQ(Options->Edit2.Text(), "Q");
         EXPECT_EQ(Options->KeyPlay.Text(), "32");
     }},
    {"RadioAboveLastBecomesLastAndSetsTheImages",
     lines({"[CC3]", "ImageIndex=5", "[BB3]", "ImageIndex=1", "[Radio]", "ItemIndex=9"}),
     [](FakePlatform&) {
         // 9 is cut to the last item, 3. Selecting an item sets the images, so the stored 1 and 5
         // are replaced by 63 and 44.
         EXPECT_EQ(Options->Radio.ItemIndex(), 3);
         EXPECT_EQ(Plor->BB3->ImageIndex(), 63);
         EXPECT_EQ(PlayList->CC3->ImageIndex(), 44);
     }},
    {"RadioBelowMinusOneSelectsNothingAndKeepsTheImages",
     lines({"[CC3]", "ImageIndex=5", "[BB3]", "ImageIndex=1", "[Radio]", "ItemIndex=-5"}),
     [](FakePlatform&) {
         // -5 becomes -1, no selection. With nothing selected no images are chosen, and the stored
         // 1 and 5 stay.
         EXPECT_EQ(Options->Radio.ItemIndex(), -1);
         EXPECT_EQ(Plor->BB3->ImageIndex(), 1);
         EXPECT_EQ(PlayList->CC3->ImageIndex(), 5);
     }},
    {"RepeatingList", lines({"[Radio]", "ItemIndex=2"}),
     [](FakePlatform&) {
         // Item 2 puts image 44 on both buttons of the main window and 43 on the play list's. The
         // two windows use different numbers for the same state.
         EXPECT_EQ(Plor->BB3->ImageIndex(), 44);
         EXPECT_EQ(Plor->AA15->ImageIndex(), 44);
         EXPECT_EQ(PlayList->CC3->ImageIndex(), 43);
     }},
    {"ListsShowNothingOutsideTheirItems",
     lines({"[TrayClick]", "ItemIndex=8", "[SoundValueEdit]", "ItemIndex=-2", "[ColorT]",
            "ItemIndex=43", "[Off]", "ItemIndex=99", "[ScrollKey]", "ItemIndex=7"}),
     [](FakePlatform&) {
         // Two rules apply to an index that is out of range. These three lists drop it and show
         // nothing.
         EXPECT_EQ(Options->TrayClick.ItemIndex(), -1);
         EXPECT_EQ(Options->SoundValueEdit.ItemIndex(), -1);
         EXPECT_EQ(Options->ColorT.ItemIndex(), -1);
         // The other two cut it to their last item instead: 99 becomes 5 and 7 becomes 1.
         EXPECT_EQ(Options->Off.ItemIndex(), 5);
         EXPECT_EQ(Options->ScrollKey.ItemIndex(), 1);
     }},
    {"BarsClamp", lines({"[SoundPos]", "Progress=70000", "[SoundValue]", "Progress=-1"}),
     [](FakePlatform&) {
         // Bars cut to their range: 70000 comes down to 65350 and -1 goes up to 0.
         EXPECT_EQ(Plor->SoundPos.Progress(), 65350);
         EXPECT_EQ(Options->SoundValue.Progress(), 0);
     }},
    {"StoredStepIsKeptApartFromItsItem",
     lines({"[SoundValue]", "Progress=100", "[SoundValueEdit]", "ItemIndex=2"}),
     [](FakePlatform&) {
         // Picking item 2 by hand sets the step to 8168, as the options batch test below shows.
         // Loading the same item must leave the stored 100 alone.
         EXPECT_EQ(Options->SoundValue.Progress(), 100);
         EXPECT_EQ(Options->SoundValueEdit.ItemIndex(), 2);
     }},
    {"RewindNotANumber", lines({"[Rewind]", "Value=abc"}),
     [](FakePlatform&) { EXPECT_EQ(Options->Rewind.Value(), 10); }},
    {"DateAndTime", lines({"[Data]", "DateTime=31.12.2023 7:30:05"}),
     [](FakePlatform&) { EXPECT_EQ(Options->Data.DateTime(), at(2023, 12, 31, 7, 30, 5)); }},
    {"DateTimeThatDoesNotParse", lines({"[Data]", "DateTime=soon"}),
     [](FakePlatform&) { EXPECT_EQ(Options->Data.DateTime(), 0.0); }},
    {"ListColourRunsNoHandler", lines({"[ColorT]", "ItemIndex=12", "[TrackName]", "Font=255"}),
     [](FakePlatform&) {
         // The colour list and the font colour have separate keys. Loading the list's item must
         // not run its selection handler, so the font keeps the stored 255.
         EXPECT_EQ(Options->ColorT.ItemIndex(), 12);
         EXPECT_EQ(Plor->TrackName.Font().color, 255);
     }},
    {"SystemColourOfTheTimeDisplay", lines({"[TrackTime]", "Font=-2147483643"}),
     [](FakePlatform&) {
         // System colours have the top bit set and are stored as signed 32-bit numbers:
         // -2147483648 + 5 is -2147483643, the same bits as 0x80000005.
         EXPECT_EQ(Plor->TrackTime.Font().color, static_cast<TColor>(0x80000005));
     }},
    {"HintsOffKeepTheMainWindowsOwn",
     lines({"[HintShow]", "Checked=0", "[BPlay]", "ShowHint=0", "[BExit]", "ShowHint=0"}),
     [](FakePlatform&) {
         // With the global option off, the buttons' own keys decide. BPause has no key in the file
         // and falls back to its default, shown. The [BExit] section serves the main window and
         // the play list, so one key turns off both hints.
         EXPECT_FALSE(Plor->BPlay.ShowHint());
         EXPECT_TRUE(Plor->BPause.ShowHint());
         EXPECT_FALSE(Plor->BExit.ShowHint());
         EXPECT_FALSE(PlayList->BExit.ShowHint());
     }},
    {"HintsOnOverrideTheMainWindowsOwn", lines({"[BPlay]", "ShowHint=0", "[Ring]", "ShowHint=0"}),
     [](FakePlatform&) {
         // HintShow is missing from the file and is checked by default, so it wins over the zeros
         // stored for the single controls.
         EXPECT_TRUE(Plor->BPlay.ShowHint());
         EXPECT_TRUE(Plor->Ring.ShowHint());
     }},
    {"LoadPLChecksItsCopyAndEnables", lines({"[Loadd]", "Checked=0", "[LoadPL]", "Checked=1"}),
     [](FakePlatform&) {
         // The option overrules the stored state of its copy, 0 here, and enables the two options
         // that depend on it. TrackPosStart depends on TrackNum, which is still off.
         EXPECT_TRUE(Plor->Loadd.Checked());
         EXPECT_TRUE(Options->AutoPlay.Enabled());
         EXPECT_TRUE(Options->TrackNum.Enabled());
         EXPECT_FALSE(Options->TrackPosStart.Enabled());
     }},
    {"TrackNumEnablesTrackPosStart",
     lines({"[LoadPL]", "Checked=1", "[TrackNum]", "Checked=1", "[TrackPosStart]", "Checked=1"}),
     [](FakePlatform&) {
         // Both options it depends on are checked, so this one is enabled and keeps its stored
         // check mark.
         EXPECT_TRUE(Options->TrackPosStart.Enabled());
         EXPECT_TRUE(Options->TrackPosStart.Checked());
     }},
    {"CornerCh1ChecksItsCopy", lines({"[CornerCh1]", "Checked=1"}),
     [](FakePlatform&) { EXPECT_TRUE(Plor->CornerCh.Checked()); }},
    {"IPanelHidesTheTaskbarButtonWhileCreated", lines({"[IPanel]", "Checked=1"}),
     [](FakePlatform& f) { EXPECT_TRUE(f.desktop.skipTaskbar()); }},
    {"AttachPLMovesThePlayList",
     lines({"[Plor]", "Top=300", "Left=50", "[PlayList]", "Top=10", "Left=10", "[AttachPL]",
            "Checked=1"}),
     [](FakePlatform&) {
         // The stored 10 and 10 are overruled. The play list takes the main window's left edge,
         // 50, and sits 95 below its top: 300 + 95 = 395.
         EXPECT_EQ(PlayList->Left(), 50);
         EXPECT_EQ(PlayList->Top(), 395);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsReadTest, ::testing::ValuesIn(readCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---------------------------------------------------------------------------

class SettingsFileTest : public PlayerFixture {
protected:
    std::vector<std::string> messages() const { return fake.dialogs.texts(); }
};

TEST_F(SettingsFileTest, FirstStartWithoutAFileGivesEveryDefaultAndWritesNothing) {
    start();
    EXPECT_EQ(Plor->Left(), 200);
    EXPECT_EQ(Plor->Top(), 110);
    EXPECT_EQ(PlayList->Left(), 200);
    EXPECT_EQ(PlayList->Top(), 190);
    // The middle of the bar, half of its upper limit 65350.
    EXPECT_EQ(Plor->SoundPos.Progress(), 32675);
    EXPECT_EQ(Plor->FormStyle(), TFormStyle::Normal);
    EXPECT_EQ(Plor->TrackName.Font().color, 0xC0C0C0);
    EXPECT_EQ(Plor->TrackTime.Font().color, 0xC0C0C0);
    EXPECT_FALSE(Plor->Ring.Visible());
    EXPECT_FALSE(Plor->Sleep.Enabled());

    // The element type is spelled out so that pointers to different control classes can share one
    // list.
    for (TControl* c : std::initializer_list<TControl*>{
             &Plor->BPlay, &Plor->BPause, &Plor->BNext, &Plor->BBack, &Plor->BStop,
             &Plor->BPlayList, &Plor->BOptions, &Plor->BExit, &Plor->BHide, &Plor->BHelp,
             &Plor->SoundPos, &Plor->Ring, &PlayList->BExit})
        EXPECT_TRUE(c->ShowHint()) << c->Name();
    EXPECT_TRUE(Options->HintShow.Checked());
    for (TCheckBox* c :
         {&Options->Stayontop, &Options->LoadPL, &Options->AddReg, &Options->AutoPlay,
          &Options->TreyApp, &Options->ShowPl, &Options->IPanel, &Options->AttachPL,
          &Options->BackScroll, &Options->StartOpenCh, &Options->StopOpenCh, &Options->TrackNum,
          &Options->CornerCh1, &Options->ShowName, &Options->ExitWindow, &Options->globalUse,
          &Options->TrackPosStart})
        EXPECT_FALSE(c->Checked()) << c->Name();
    // AutoPlay and TrackNum need LoadPL, and TrackPosStart needs TrackNum. With nothing checked,
    // all three are disabled.
    EXPECT_FALSE(Options->AutoPlay.Enabled());
    EXPECT_FALSE(Options->TrackNum.Enabled());
    EXPECT_FALSE(Options->TrackPosStart.Enabled());

    EXPECT_EQ(Options->TrayClick.ItemIndex(), 0);
    EXPECT_EQ(Options->Radio.ItemIndex(), 0);
    EXPECT_EQ(Options->ScrollKey.ItemIndex(), 0);
    EXPECT_EQ(Options->ColorT.ItemIndex(), 0);
    EXPECT_EQ(Options->ColorT2.ItemIndex(), 0);
    EXPECT_EQ(Options->Off.ItemIndex(), 0);
    EXPECT_EQ(Options->Data.DateTime(), 0.0);
    EXPECT_EQ(Options->Rewind.Value(), 10);
    EXPECT_EQ(Options->SoundValue.Progress(), 3268);
    EXPECT_EQ(Options->SoundValueEdit.ItemIndex(), 1);
    EXPECT_EQ(Options->TextMess.Text(), "Текст сообщения");

    // Each key code is followed by the box that shows its name, so a default changed in one place
    // and not in the other is caught.
    const std::pair<TEdit*, const char*> keys[] = {
        {&Options->KeyPlay, "32"},           {&Options->Edit1, "Space"},
        {&Options->KeyLeft, "37"},           {&Options->Edit15, "Left"},
        {&Options->KeyTrackStart, "8"},      {&Options->Edit18, "BkSp"},
        {&Options->KeyTrackInfo, "73"},      {&Options->Edit21, "I"},
        {&Options->globalPlay, "101"},       {&Options->Edit22, "5"},
        {&Options->globalSoundMinus, "109"}, {&Options->Edit38, "Num -"},
        {&Options->globalHide, "106"},       {&Options->Edit26, "Num *"}};
    for (auto [field, text] : keys)
        EXPECT_EQ(field->Text(), text) << field->Name();

    // Starting only reads. The file appears once a window writes its batch.
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
    EXPECT_TRUE(messages().empty());
}

TEST_F(SettingsFileTest, OptionsBatchWritesEveryKeyInReadingOrderFromTheControls) {
    start();
    auto& o = *Options;
    o.LoadPL.SetChecked(true);
    o.TrackNum.SetChecked(true);
    o.Radio.SetItemIndex(2);
    o.ColorT.UserSelect(12);
    o.Rewind.SetValue(25);
    o.TextMess.SetText("Подъём");
    o.Data.SetDateTime(at(2023, 12, 31, 7, 30, 0));
    // A user's selection runs the handler, which also sets the step. That is why Progress=8168 is
    // expected below although nothing here sets it directly.
    o.SoundValueEdit.UserSelect(2);
    o.KeyStop.SetText("81");
    o.Edit2.SetText("Q");

    // The first call opens the window and the second closes it, which writes the batch. The values
    // were set while it was hidden, so opening it must not reset them.
    Plor->OptionsBExecute();
    Plor->OptionsBExecute();
    ASSERT_FALSE(o.Visible());

    // The order of the sections is part of the expectation. Only the options window's keys appear,
    // since the main window and the play list have written nothing yet.
    std::string expected = lines({
        "[Stayontop]",
        "Checked=0",
        "[LoadPL]",
        "Checked=1",
        "[AddReg]",
        "Checked=0",
        "[AutoPlay]",
        "Checked=0",
        "[TreyApp]",
        "Checked=0",
        "[ShowPl]",
        "Checked=0",
        "[IPanel]",
        "Checked=0",
        "[AttachPL]",
        "Checked=0",
        "[BackScroll]",
        "Checked=0",
        "[StartOpenCh]",
        "Checked=0",
        "[StopOpenCh]",
        "Checked=0",
        "[TrackNum]",
        "Checked=1",
        "[HintShow]",
        "Checked=1",
        "[CornerCh1]",
        "Checked=0",
        "[TrayClick]",
        "ItemIndex=0",
        "[Radio]",
        "ItemIndex=2",
        "[ScrollKey]",
        "ItemIndex=0",
        "[ColorT]",
        "ItemIndex=12",
        "[ColorT2]",
        "ItemIndex=0",
        "[Off]",
        "ItemIndex=0",
        "[Data]",
        "DateTime=31.12.2023 7:30:00",
        "[ShowName]",
        "Checked=0",
        "[Rewind]",
        "Value=25",
        "[ExitWindow]",
        "Checked=0",
        "[SoundValue]",
        "Progress=8168",
        "[SoundValueEdit]",
        "ItemIndex=2",
        "[TextMess]",
        "Text=Подъём",
        "[globalUse]",
        "Checked=0",
        "[TrackPosStart]",
        "Checked=0",
        // Window key codes, seek back before seek forward.
        "[KeyPlay]",
        "Text=32",
        "[KeyStop]",
        "Text=81",
        "[KeyNext]",
        "Text=78",
        "[KeyBack]",
        "Text=66",
        "[KeyOpenList]",
        "Text=118",
        "[KeySaveList]",
        "Text=119",
        "[KeyShowList]",
        "Text=115",
        "[KeyAddTrack]",
        "Text=117",
        "[KeyCopyTrack]",
        "Text=67",
        "[KeyDelTrack]",
        "Text=46",
        "[KeyRepiat]",
        "Text=82",
        "[KeyHideProg]",
        "Text=113",
        "[KeyOptions]",
        "Text=120",
        "[KeyLeft]",
        "Text=37",
        "[KeyRight]",
        "Text=39",
        "[KeyUp]",
        "Text=38",
        "[KeyDown]",
        "Text=40",
        "[KeyTrackStart]",
        "Text=8",
        "[KeyListStart]",
        "Text=36",
        "[KeyExitList]",
        "Text=27",
        "[KeyTrackInfo]",
        "Text=73",
        // Global key codes.
        "[globalPlay]",
        "Text=101",
        "[globalStop]",
        "Text=98",
        "[globalNext]",
        "Text=99",
        "[globalBack]",
        "Text=97",
        "[globalTrackPlus]",
        "Text=102",
        "[globalTrackMinus]",
        "Text=100",
        "[globalSoundPlus]",
        "Text=107",
        "[globalSoundMinus]",
        "Text=109",
        "[globalHide]",
        "Text=106",
        // Name boxes.
        "[Edit1]",
        "Text=Space",
        "[Edit2]",
        "Text=Q",
        "[Edit3]",
        "Text=N",
        "[Edit4]",
        "Text=B",
        "[Edit5]",
        "Text=F7",
        "[Edit6]",
        "Text=F8",
        "[Edit7]",
        "Text=F4",
        "[Edit8]",
        "Text=F6",
        "[Edit9]",
        "Text=C",
        "[Edit10]",
        "Text=Del",
        "[Edit11]",
        "Text=R",
        "[Edit12]",
        "Text=F2",
        "[Edit13]",
        "Text=F9",
        "[Edit14]",
        "Text=Right",
        "[Edit15]",
        "Text=Left",
        "[Edit16]",
        "Text=Up",
        "[Edit17]",
        "Text=Down",
        "[Edit18]",
        "Text=BkSp",
        "[Edit19]",
        "Text=Home",
        "[Edit20]",
        "Text=Esc",
        "[Edit21]",
        "Text=I",
        "[Edit22]",
        "Text=5",
        "[Edit23]",
        "Text=2",
        "[Edit24]",
        "Text=3",
        "[Edit25]",
        "Text=1",
        "[Edit35]",
        "Text=6",
        "[Edit36]",
        "Text=4",
        "[Edit37]",
        "Text=Num +",
        "[Edit38]",
        "Text=Num -",
        "[Edit26]",
        "Text=Num *",
    });
    // Comparing the whole file also catches extra keys, a changed order and wrong line ends.
    EXPECT_EQ(readFile(iniPath()), expected);
}

TEST_F(SettingsFileTest, OptionsRoundTripThroughTheFile) {
    start();
    Options->ShowName.SetChecked(true);
    Options->TextMess.SetText(repeat("ж", 3000));
    // 30.12.1899 is day zero, so this value is a bare fraction of a day, 86399/86400. It checks
    // that a time without a day count survives the way through text.
    Options->Data.SetDateTime(at(1899, 12, 30, 23, 59, 59));
    Plor->OptionsBExecute();
    Plor->OptionsBExecute();
    // The first set of windows has to be gone before the second start, which then reads the file
    // they left.
    app->DestroyForms();
    start();
    EXPECT_TRUE(Options->ShowName.Checked());
    // Written whole, read back cut.
    EXPECT_EQ(Options->TextMess.Text(), repeat("ж", 2047));
    EXPECT_EQ(Options->Data.DateTime(), at(1899, 12, 30, 23, 59, 59));
}

TEST_F(SettingsFileTest, PlayListCloseWritesItsKeysInOrder) {
    start();
    addItem(track("a.mp3"));
    PlayList->ListView1.SetItemIndex(0);
    // SetBounds takes left before top, while the file stores Top first: 33 and 44 come out as
    // Top=44, Left=33.
    PlayList->SetBounds(33, 44, PlayList->Width(), PlayList->Height());
    PlayList->Show();
    // The close box writes the window's keys before the selection. Hiding the window directly, as
    // in the next test, puts the selection first.
    PlayList->BExit.Click();
    EXPECT_FALSE(PlayList->Visible());
    EXPECT_EQ(readFile(iniPath()),
              lines({"[PlayList]", "Top=44", "Left=33", "[CC3]", "ImageIndex=44", "[BExit]",
                     "ShowHint=1", "[ListView1]", "ItemIndex=0"}));
}

TEST_F(SettingsFileTest, PlayListHideWritesTheSelectionFirstThenCloses) {
    start();
    PlayList->Show();
    PlayList->Hide();
    // -1 means that no item is selected, and it is stored like any other index.
    EXPECT_EQ(readFile(iniPath()),
              lines({"[ListView1]", "ItemIndex=-1", "[PlayList]", "Top=190", "Left=200", "[CC3]",
                     "ImageIndex=44", "[BExit]", "ShowHint=1"}));
}

TEST_F(SettingsFileTest, OptionsShownAtTheEndWriteWhileDestroyed) {
    start();
    Plor->OptionsBExecute();
    Options->ShowName.SetChecked(true);
    // The options window is still open here, so its batch has to be written during its destruction
    // or the change would be lost.
    app->DestroyForms();
    // Searches for one entry only, because the other keys written on the way down do not matter
    // here.
    EXPECT_NE(readFile(iniPath()).find("[ShowName]\r\nChecked=1\r\n"), std::string::npos);
}

// A read-only settings file: every batch reports once, with the file's path,
// writes nothing, and the window still closes.
TEST_F(SettingsFileTest, ReadOnlyFileReportsOncePerBatchAndTheWindowsStillClose) {
    const std::string before = lines({"[Plor]", "Top=120"});
    writeFile(iniPath(), before);
    std::filesystem::permissions(iniPath(), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
    // The permissions are set before the start, so every later write in this test meets the
    // read-only file.
    start();
    const std::string error = "Не удаётся записать файл " + iniPath();

    struct Case {
        const char* name;
        std::function<void()> act;
        TForm* window;
        // How many error boxes the action raises, one for each batch that tries to write.
        size_t boxes;
    };
    // The window pointers are copied into the table as it is built, so it has to come after
    // start().
    const Case cases[] = {
        {"options hidden", [] { Options->Show(), Options->Hide(); }, Options, 1},
        // The close box closes, and the hide that follows closes once more.
        {"options close box", [] { Options->Show(), Options->UserClose(); }, Options, 2},
        {"play list closed", [] { PlayList->Show(), PlayList->BExit.Click(); }, PlayList, 2},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the count covers this action alone.
        fake.dialogs.messages.clear();
        app->Dispatch(c.act);
        EXPECT_FALSE(c.window->Visible()) << c.name;
        ASSERT_EQ(fake.dialogs.messages.size(), c.boxes) << c.name;
        for (const auto& m : fake.dialogs.messages) {
            EXPECT_EQ(m.text, error) << c.name;
            EXPECT_EQ(m.caption, "Zelk music") << c.name;
        }
    }
    // The failed batches must not have truncated or partly rewritten the file.
    EXPECT_EQ(readFile(iniPath()), before);
}

// ---------------------------------------------------------------------------
// The deferred start-up's option steps over "config.ini".

struct RestoreCase {
    const char* name;
    std::vector<std::string> checked; // option sections stored as checked
    // Without a value no config.ini is written at all. An empty string makes an empty file, which
    // is a different case.
    std::optional<std::string> config;
    int selected;
    bool playing;
    // Where playback should begin, in the same unit as the track lengths. It is compared only when
    // playing is true.
    std::int64_t position;
    std::vector<std::string> messages;
};

class StartUpRestoreTest : public PlayerFixture,
                           public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(StartUpRestoreTest, RestoresWhatTheOptionsAndTheFileAllow) {
    const auto& p = GetParam();
    // The saved list holds three tracks, each 200000 long, one path per line. A stored length has
    // to match that figure for the position to be used.
    std::string quick;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        quick += track(name, 200000) + "\r\n";
    writeFile(dir.file("quicksave.ZelkList"), quick);
    std::string ini;
    for (const auto& s : p.checked)
        ini += "[" + s + "]\r\nChecked=1\r\n";
    writeFile(iniPath(), ini);
    if (p.config) writeFile(dir.file("config.ini"), *p.config);

    // The list, the options and config.ini must all be on disk by now, since loading takes them
    // from there.
    startAndLoad();
    // Moves the clock on by 5000. A restored track has to play through that time, so one resumed
    // at 5000 is expected at 10000.
    fake.loop.advance(5000);

    // LoadPL alone decides whether the saved list is loaded: three items with it, none without.
    const bool loadd = std::find(p.checked.begin(), p.checked.end(), "LoadPL") != p.checked.end();
    EXPECT_EQ(PlayList->ListView1.Items.Count(), loadd ? 3 : 0);
    EXPECT_EQ(PlayList->ListView1.ItemIndex(), p.selected);
    // Comparing the two conditions also fails a case in which something plays that should not.
    EXPECT_EQ(Plor->Media.Mode() == TMPModes::Playing, p.playing);
    if (p.playing) {
        EXPECT_EQ(Plor->Media.Position(), p.position + 5000);
    }
    EXPECT_EQ(fake.dialogs.texts(), p.messages);
    // Once: nothing more is opened later on.
    EXPECT_LE(std::count_if(fake.media.log.begin(), fake.media.log.end(),
                            [](const std::string& l) { return l.starts_with("open"); }),
              1);
}

// Defined before the table below, because objects in one file are initialised in order and the
// table copies it.
const std::vector<std::string> all{"LoadPL", "TrackNum", "AutoPlay", "TrackPosStart"};

// The config texts hold length, position and index. "200000, 5000, 1" matches the second track's
// length, so that track resumes at 5000. With 123456 the length differs and the chosen track
// starts at 0. Index 3 is not below the count of 3 and selects nothing. Without TrackNum the
// stored index is ignored and AutoPlay takes the first track, which is why an empty file can still
// lead to playback.
const RestoreCase restoreCases[] = {
    {"NoConfigRestoresTheListOnly", all, std::nullopt, -1, false, 0, {}},
    {"WithoutLoadPLNothingAtAll", {"AutoPlay"}, lines({"200000", "5000", "1"}), -1, false, 0, {}},
    {"TrackAndPosition", all, lines({"200000", "5000", "1"}), 1, true, 5000, {}},
    {"FractionCutOff", {"LoadPL", "TrackNum"}, lines({"x", "y", "1.9"}), 1, false, 0, {}},
    // Damaged: nothing plays and nothing is said.
    {"IndexNotBelowCountIsNotApplied",
     {"LoadPL", "TrackNum", "AutoPlay"},
     lines({"200000", "0", "3"}),
     -1,
     false,
     0,
     {}},
    {"IndexNotANumberRestoresNothing",
     {"LoadPL", "TrackNum"},
     lines({"1", "2", "abc"}),
     -1,
     false,
     0,
     {}},
    {"WithoutTrackNumTheFirstTrackPlays",
     {"LoadPL", "AutoPlay"},
     lines({"200000", "5000", "2"}),
     0,
     true,
     0,
     {}},
    {"OtherLengthStartsAtTheBeginning", all, lines({"123456", "5000", "2"}), 2, true, 0, {}},
    {"LengthNotANumberStartsAtTheBeginning", all, lines({"abc", "5000", "2"}), 2, true, 0, {}},
    // The track to play comes from the missing line: nothing plays, nothing is said.
    {"FewerLinesUseWhatIsThere",
     {"LoadPL", "AutoPlay", "TrackNum", "TrackPosStart"},
     lines({"200000"}),
     -1,
     false,
     0,
     {}},
    {"IndexNotANumberPlaysNothing",
     {"LoadPL", "AutoPlay", "TrackNum"},
     lines({"200000", "5000", "x"}),
     -1,
     false,
     0,
     {}},
    {"EmptyFile", {"LoadPL", "AutoPlay"}, std::string(), 0, true, 0, {}},
};

// ValuesIn copies the table when the suite is registered, so the table has to be defined above
// this point.
INSTANTIATE_TEST_SUITE_P(Cases, StartUpRestoreTest, ::testing::ValuesIn(restoreCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SettingsFileTest, DeferredStartUpShowsThePlayListAndHidesTheTaskbarButton) {
    writeFile(iniPath(), lines({"[ShowPl]", "Checked=1", "[IPanel]", "Checked=1"}));
    start();
    // The play list is not shown by start() itself; that step waits for the event loop.
    EXPECT_FALSE(PlayList->Visible());
    // The option already set the flag when the window was created. Clearing it by hand proves that
    // the deferred step sets it once more.
    fake.desktop.setSkipTaskbar(false);
    // Moving the fake clock lets the deferred start-up run.
    fake.loop.advance(1000);
    EXPECT_TRUE(PlayList->Visible());
    EXPECT_TRUE(fake.desktop.skipTaskbar());
}

} // namespace zelk::test
