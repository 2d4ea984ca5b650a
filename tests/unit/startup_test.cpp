/*
 * Starts the player on prepared files and checks its state in two stages: right after the start,
 * and after the deferred start-up that a one-second timer triggers. The fake loop's clock moves
 * only when a test advances it, so both stages can be looked at exactly. Settings, quick save and
 * config.ini must be written before start, because they are what the player restores from. The
 * parameterized suite at the end runs one restore through different combinations of options and
 * files.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"
#include "shell/Unit4.h"
#include "shell/Unit5.h"
#include "shell/Unit6.h"
#include "support/PlayerFixture.h"

namespace zelk::test {

class StartUpTest : public PlayerFixture {};

TEST_F(StartUpTest, FirstStartCreatesSixWindowsInOrderAndShowsOnlyTheMainOne) {
    start();
    // An ASSERT, since the loop below indexes six windows.
    ASSERT_EQ(app->Forms().size(), 6u);
    const char* names[] = {"Plor", "PlayList", "Options", "Info", "InfoTrack", "MiniPlayer"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(app->Forms()[i]->Name(), names[i]);
    EXPECT_EQ(app->MainForm(), Plor);
    EXPECT_EQ(app->Title, "Zelk music");
    EXPECT_TRUE(Plor->Visible());
    EXPECT_FALSE(PlayList->Visible());
    EXPECT_FALSE(Options->Visible());
    // No settings file was prepared, so these are the position and size of a first start.
    EXPECT_EQ(Plor->Left(), 200);
    EXPECT_EQ(Plor->Top(), 110);
    EXPECT_EQ(Plor->Width(), 290);
    EXPECT_EQ(Plor->Height(), 95);
    EXPECT_EQ(Plor->RegionCorner(), 11);
    EXPECT_EQ(Plor->TrackName.Caption(), "Zelk music player ver. 3.0");
    EXPECT_EQ(Plor->TrackTime.Caption(), "00:00:00");
    EXPECT_EQ(Plor->Tray.Hint(), "Zelk music player ver. 2.0");
    EXPECT_FALSE(Plor->TrackPos.Enabled());
    EXPECT_TRUE(Plor->BPause.Enabled());
    EXPECT_EQ(PlayList->NumTrack.Caption(), "N");
    for (TMenuItem* sep : {Plor->A100, Plor->A104, Plor->B106})
        EXPECT_TRUE(sep->IsSeparator());
}

TEST_F(StartUpTest, DeferredStartUpRunsOnceAtTheFirstPassAfterASecond) {
    start();
    EXPECT_TRUE(Plor->ProgramLoad.Enabled());
    // One millisecond short of the second nothing may have happened; the next one makes it 1000.
    // The timer switching itself off is what keeps the start-up from running again.
    fake.loop.advance(999);
    EXPECT_TRUE(Plor->ProgramLoad.Enabled());
    fake.loop.advance(1);
    EXPECT_FALSE(Plor->ProgramLoad.Enabled());
}

TEST_F(StartUpTest, PlayListCommandTogglesAndAttachesEvenWhenHiding) {
    start();
    Options->AttachPL.SetChecked(true);
    Plor->SetTop(300);
    Plor->BPlayList.Click();
    EXPECT_TRUE(PlayList->Visible());
    // The main window's top 300 plus its height 95: the list is attached to the lower edge.
    EXPECT_EQ(PlayList->Top(), 395);
    EXPECT_EQ(PlayList->NumTrack.Caption(), "0/0");
    // Moved away by hand, so that the return to 395 below can only come from the command, although
    // that command hides the list.
    PlayList->SetTop(10);
    Plor->PlayListBExecute();
    EXPECT_FALSE(PlayList->Visible());
    EXPECT_EQ(PlayList->Top(), 395);
}

TEST_F(StartUpTest, OptionsCommandToggles) {
    start();
    Plor->OptionsBExecute();
    EXPECT_TRUE(Options->Visible());
    // Three ways lead to one toggle: the command itself, this menu item and the play list's own
    // item. Each click therefore reverses what the one before did.
    Plor->A6->Click();
    EXPECT_FALSE(Options->Visible());
    PlayList->C8->Click(); // the play list's "Настройки" is the same toggle
    EXPECT_TRUE(Options->Visible());
}

TEST_F(StartUpTest, HelpButtonDoesNothing) {
    start();
    Plor->BHelp.Click();
    EXPECT_TRUE(fake.dialogs.messages.empty());
    EXPECT_FALSE(Options->Visible());
}

TEST_F(StartUpTest, ShowPlShowsTheListOnlyAtTheDeferredStartUp) {
    writeFile(iniPath(), "[ShowPl]\r\nChecked=1\r\n");
    start();
    // The option is already set in the file, yet the list has to wait for the timer.
    EXPECT_FALSE(PlayList->Visible());
    fake.loop.advance(1000);
    EXPECT_TRUE(PlayList->Visible());
    EXPECT_EQ(PlayList->NumTrack.Caption(), "0/0");
}

namespace {

// The last list, track and position come back only as far as the options
// and the files allow.
struct LastSessionCase {
    const char* name;
    // Appended to the lines that check Loadd and LoadPL, which every case has.
    const char* options; // INI lines besides list loading
    bool emptyQuickSave;
    // Three lines: the track's length, the position in it and the row number, counted from 0.
    std::optional<std::string> config; // "config.ini", absent when empty
    int count;
    // Row selected after the start-up, -1 for none. It can be set while nothing is opened, when
    // TrackNum is on without AutoPlay.
    int selected;
    int opened; // row opened by auto-play (from its start), -1 for none
    std::vector<std::string> messages;
};

} // namespace

class LastSessionTest : public PlayerFixture,
                        public ::testing::WithParamInterface<LastSessionCase> {};

TEST_P(LastSessionTest, RestoresAsFarAsAsked) {
    const LastSessionCase& c = GetParam();
    // The second row's length, 90000, is what a saved length is compared with when the saved row
    // is 1.
    const std::vector<std::string> rows{track("first.mp3", 60000), track("second.mp3", 90000),
                                        track("third.mp3")};
    std::string list;
    if (!c.emptyQuickSave)
        for (auto& r : rows)
            list += r + "\r\n";
    writeFile(dir.file("quicksave.ZelkList"), list);
    if (c.config) writeFile(dir.file("config.ini"), *c.config);
    writeFile(iniPath(),
              std::string("[Loadd]\r\nChecked=1\r\n[LoadPL]\r\nChecked=1\r\n") + c.options);
    start();
    // A box opened by the start-up lets the loop run on: it must not start again.
    fake.dialogs.whileOpen = [this] { fake.loop.advance(3000); };
    // Exactly the moment the deferred start-up is due. If it opens a box, the handler above lets
    // three more seconds pass inside it, enough for a timer still running to fire again.
    fake.loop.advance(1000);
    EXPECT_EQ(PlayList->ListView1.Items.Count(), c.count);
    EXPECT_EQ(PlayList->ListView1.ItemIndex(), c.selected);
    // An empty name stands for no file opened; rows is indexed only when a row is expected.
    EXPECT_EQ(fake.media.openFile(), c.opened < 0 ? std::string() : rows[c.opened]);
    if (c.opened >= 0) {
        EXPECT_EQ(fake.media.mode(), platform::MediaMode::Playing);
        // Checked for every case that plays, including those whose config.ini holds a saved
        // position of 30000.
        EXPECT_EQ(fake.media.position(), 0);
    }
    EXPECT_EQ(fake.dialogs.texts(), c.messages);
    EXPECT_FALSE(Plor->ProgramLoad.Enabled());
}

namespace {
const char* const kAutoPlayTrackNum = "[AutoPlay]\r\nChecked=1\r\n[TrackNum]\r\nChecked=1\r\n";
// Adds the option for the saved position, so that LengthDiffersPlaysFromTheStart fails to resume
// because of the length and not because resuming is off.
const char* const kAllThree = "[AutoPlay]\r\nChecked=1\r\n[TrackNum]\r\nChecked=1\r\n"
                              "[TrackPosStart]\r\nChecked=1\r\n";
} // namespace

// Valid rows are 0 to 2, so a saved 3 or -1 selects nothing, while 2.7 is cut to 2. In
// LengthDiffersPlaysFromTheStart row 1 is played, but its length is 90000 and not the saved 12345,
// so the position 30000 is dropped. The name of a case becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LastSessionTest,
    ::testing::Values(
        LastSessionCase{"NoConfigIni", kAutoPlayTrackNum, false, std::nullopt, 3, -1, -1, {}},
        // A number outside the list is a damaged record: nothing plays, nothing is said.
        LastSessionCase{"SavedNumberIsTheCount",
                        kAutoPlayTrackNum,
                        false,
                        "90000\r\n0\r\n3\r\n",
                        3,
                        -1,
                        -1,
                        {}},
        LastSessionCase{"SavedNumberBelowZero",
                        kAutoPlayTrackNum,
                        false,
                        "90000\r\n0\r\n-1\r\n",
                        3,
                        -1,
                        -1,
                        {}},
        LastSessionCase{"LengthDiffersPlaysFromTheStart",
                        kAllThree,
                        false,
                        "12345\r\n30000\r\n1\r\n",
                        3,
                        1,
                        1,
                        {}},
        LastSessionCase{"AutoPlayWithoutTrackNumPlaysTheFirst",
                        "[AutoPlay]\r\nChecked=1\r\n",
                        false,
                        "90000\r\n30000\r\n2\r\n",
                        3,
                        0,
                        0,
                        {}},
        LastSessionCase{"TrackNumAloneSelectsCuttingTheFraction",
                        "[TrackNum]\r\nChecked=1\r\n",
                        false,
                        "0\r\n0\r\n2.7\r\n",
                        3,
                        2,
                        -1,
                        {}},
        LastSessionCase{"EmptyListPlaysNothing",
                        kAutoPlayTrackNum,
                        true,
                        "90000\r\n0\r\n0\r\n",
                        0,
                        -1,
                        -1,
                        {}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace zelk::test
