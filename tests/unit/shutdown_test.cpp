/*
 * Ends the player in several ways and checks what is left behind: the files on disk, the boxes
 * shown, the failures told to the session, and the state of the fake media and output. A plain
 * close may ask for confirmation, the exit command A8 first stops playback and hides the play
 * list, and SessionEnding ends without asking. Ending the loop and destroying the windows are
 * separate steps, so tests that watch the windows' last writes call DestroyForms themselves. Tests
 * with several cases keep one set of fakes and one directory across restarts, and so must reset
 * files, boxes or media between cases.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>

#include "list_fixture.h"
#include "shell/Unit6.h"
#include "support/HostFiles.h"
#include "support/ScopedLimits.h"
#include "toolkit/IniFile.h"

namespace zelk::test {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using M = platform::MediaMode;

// changeMainWindow, kMainKeys and leftOutAtSessionEnd belong together: the first sets a state, the
// second says how that state looks in the settings file, and the third names the keys a session
// end leaves alone. A change to one usually needs a change to the others.
class ShutdownTest : public ListFixture {
protected:
    // Needs an empty list, since it selects row 0 and expects that to be the track just added. A
    // failing ASSERT in here leaves only this helper; the calling test runs on.
    void playFirst() {
        addItem(track("a.mp3"));
        PlayList->ListView1.SetItemIndex(0);
        Plor->BPlay.Click();
        ASSERT_EQ(fake.media.mode(), M::Playing);
    }
    // Section names in the order they first appear in the settings file.
    Strings sections() const {
        Strings out;
        std::istringstream in(readFile(iniPath()));
        // For "[Plor]" the bracket is found at 5, so four characters from index 1 give "Plor".
        // Cutting at the bracket also drops the carriage return that getline leaves at the end of
        // a CRLF line.
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '[') out.push_back(line.substr(1, line.find(']') - 1));
        return out;
    }
    // A state of the main window that differs from every default.
    void changeMainWindow() {
        // Left 123 and top 321 are what kMainKeys expects under Plor. The size is the one the
        // window starts with, and no row of the table looks at it.
        Plor->SetBounds(123, 321, 290, 95);
        Plor->SoundPos.SetProgress(1000);
        Plor->SetFormStyle(TFormStyle::StayOnTop);
        Plor->Loadd.SetChecked(true);
        Plor->CornerCh.SetChecked(true);
        Plor->TrackName.SetFontColor(255);
        Plor->TrackTime.SetFontColor(65280);
        Plor->BB3->SetImageIndex(44);
        Plor->AA15->SetImageIndex(45);
        Plor->BHide.SetShowHint(false);
        Plor->Ring.SetVisible(true);
        // The text is not plain ASCII, so reading it back also shows that it passes through the
        // settings file unchanged.
        Plor->Ring.SetHint("Будильник 07:00");
        Plor->Sleep.SetEnabled(true);
    }
    // One expected entry of the settings file. The value is the text as stored, so flags are "0"
    // or "1" and the form style is a number.
    struct Key {
        const char* section;
        const char* key;
        const char* value;
    };
    // Most rows mirror a setter in changeMainWindow. BPlay/ShowHint, SoundPos/ShowHint and
    // Plor/Visible have none there: they check that untouched state is written too.
    static constexpr Key kMainKeys[] = {
        {"Plor", "Top", "321"},           {"Plor", "Left", "123"},
        {"SoundPos", "Progress", "1000"}, {"Plor", "FormStyle", "3"},
        {"Loadd", "Checked", "1"},        {"CornerCh", "Checked", "1"},
        {"TrackName", "Font", "255"},     {"TrackTime", "Font", "65280"},
        {"BB3", "ImageIndex", "44"},      {"AA15", "ImageIndex", "45"},
        {"BPlay", "ShowHint", "1"},       {"BHide", "ShowHint", "0"},
        {"SoundPos", "ShowHint", "1"},    {"Ring", "Visible", "1"},
        {"Sleep", "Enabled", "1"},        {"Ring", "Hint", "Будильник 07:00"},
        {"Plor", "Visible", "1"},
    };
    // CornerCh is left out as a section, but for Ring and Plor only one key is: Ring/Visible and
    // Plor/Top, for example, are still written at a session end.
    static bool leftOutAtSessionEnd(const Key& k) {
        const std::string s = k.section, key = k.key;
        return (s == "CornerCh") || (s == "Ring" && key == "Hint") ||
               (s == "Plor" && key == "Visible");
    }
    static const Strings kMainSections;
};

// The comparison covers order and length as well as names. A new section has to be entered at the
// place where its first key is written, not simply at the end.
const Strings ShutdownTest::kMainSections{
    "Plor",     "SoundPos", "Loadd",  "CornerCh", "TrackName", "TrackTime", "BB3",
    "AA15",     "BPlay",    "BPause", "BNext",    "BBack",     "BStop",     "BPlayList",
    "BOptions", "BExit",    "BHide",  "BHelp",    "Ring",      "Sleep"};

TEST_F(ShutdownTest, ClosingAsksOnlyWithTheOptionAndCancelKeepsThePlayerRunning) {
    struct Case {
        bool confirm;
        // Queued even when no question is expected: in the first case a Cancel lies ready, and the
        // program must end without ever using it.
        platform::MsgResult answer;
        bool ends;
    };
    const Case cases[] = {{false, platform::MsgResult::Cancel, true},
                          {true, platform::MsgResult::OK, true},
                          {true, platform::MsgResult::Cancel, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.confirm << static_cast<int>(c.answer));
        // The last check takes the existence of this file as the sign that the close handler ran,
        // so one written by the case before must not survive.
        fs::remove(iniPath());
        if (app)
            restart();
        else
            start();
        // Lets the deferred start-up, due after a second, finish before the messages are cleared,
        // so that only boxes of the close are counted.
        fake.loop.advance(1000);
        fake.dialogs.messages.clear();
        Options->ExitWindow.SetChecked(c.confirm);
        fake.dialogs.answers.push_back(c.answer);
        Plor->UserClose();
        if (c.confirm) {
            // An ASSERT, because the next line reads the first message and must not do so when
            // there is none.
            ASSERT_EQ(fake.dialogs.messages.size(), 1u);
            const auto& box = fake.dialogs.messages[0];
            EXPECT_EQ(box.text, "Вы уверены, что хотите выйти?");
            EXPECT_EQ(box.caption, "Confirm");
            EXPECT_EQ(box.buttons, platform::MsgButtons::OKCancel);
            EXPECT_EQ(box.icon, platform::MsgIcon::Question);
        } else {
            EXPECT_TRUE(fake.dialogs.messages.empty());
        }
        // The unused Cancel of the first case would otherwise still be queued in the second, whose
        // question has to be answered with OK.
        fake.dialogs.answers.clear();
        EXPECT_EQ(app->Terminated(), c.ends);
        // The close handler runs only once closing is allowed.
        EXPECT_EQ(fs::exists(iniPath()), c.ends);
    }
}

// A8 stops the track and hides the play list before the question is asked. Cancel only prevents
// the end: nothing restarts the track or shows the list again, while the main window stays.
TEST_F(ShutdownTest, CancelAfterTheExitCommandLeavesItsPreparationsDone) {
    start();
    playFirst();
    PlayList->Show();
    Options->ExitWindow.SetChecked(true);
    fake.dialogs.answers.push_back(platform::MsgResult::Cancel);
    Plor->A8->Click();
    EXPECT_FALSE(app->Terminated());
    EXPECT_EQ(fake.media.mode(), M::Stopped);
    EXPECT_FALSE(PlayList->Visible());
    EXPECT_TRUE(Plor->Visible());
}

TEST_F(ShutdownTest, AConfirmationIsAskedOnceWhileItsBoxIsOpen) {
    start();
    Options->ExitWindow.SetChecked(true);
    // Another close (say, the timed action) arrives while the box is open.
    fake.dialogs.whileOpen = [] { Plor->Close(); };
    // The nested Close runs inside this call, while the first question still waits. It must return
    // without a second box, and the outer call then goes on to end the program.
    Plor->Close();
    EXPECT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_TRUE(app->Terminated());
}

TEST_F(ShutdownTest, CloseWritesEveryMainWindowKeyInOrderAndResetsTheOutput) {
    start();
    changeMainWindow();
    Plor->UserClose();
    ASSERT_TRUE(app->Terminated());
    EXPECT_EQ(sections(), kMainSections);
    TIniFile ini(zelk::test::HostFiles(), iniPath());
    // The default "(missing)" makes an absent key fail visibly instead of looking like an empty
    // value.
    for (const Key& k : kMainKeys)
        EXPECT_EQ(ini.ReadString(k.section, k.key, "(missing)"), k.value)
            << k.section << "/" << k.key;
    // The output goes to a fixed level whatever the bar shows. The bar itself must stay at 1000,
    // which is also the value stored under SoundPos/Progress.
    EXPECT_EQ(fake.output.level(), 0xFF46FF46u);
    EXPECT_EQ(Plor->SoundPos.Progress(), 1000) << "the bar keeps its value";
}

// Stopping a track is what writes config.ini. A plain close stops a playing track but leaves a
// paused one as it is, so the file keeps its marker; the exit command stops the paused one too, so
// the file is written. With playback already stopped, neither way writes it again.
TEST_F(ShutdownTest, ClosingStopsAPlayingTrackButNotAPausedOne) {
    struct Case {
        M mode;
        bool viaExitCommand;
        // Whether config.ini no longer holds the "old" marker once the program has ended.
        bool configWritten;
    };
    const Case cases[] = {
        {M::Playing, false, true},  {M::Paused, false, false}, {M::Paused, true, true},
        {M::Stopped, false, false}, {M::Stopped, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << c.viaExitCommand);
        writeFile(dir.file("config.ini"), "old\r\n");
        if (app)
            restart();
        else
            start();
        // The fake media outlives a restart, and the second case ends with it still paused on its
        // track. Closing it gives each case the same start.
        fake.media.close();
        Options->TrackPosStart.SetChecked(true);
        playFirst();
        fake.loop.advance(2000);
        if (c.mode == M::Paused) Plor->BPause.Click();
        if (c.mode == M::Stopped) {
            Plor->BStop.Click();
            // The Stop button can write config.ini itself. Putting the marker back afterwards
            // makes the check below speak of the close alone.
            writeFile(dir.file("config.ini"), "old\r\n");
        }
        if (c.viaExitCommand)
            Plor->A8->Click();
        else
            Plor->UserClose();
        ASSERT_TRUE(app->Terminated());
        const std::string config = readFile(dir.file("config.ini"));
        EXPECT_EQ(config != "old\r\n", c.configWritten) << config;
        // The one combination in which the track is left alone; in the others it is enough that
        // nothing plays any more.
        if (c.mode == M::Paused && !c.viaExitCommand)
            EXPECT_EQ(fake.media.mode(), M::Paused);
        else
            EXPECT_NE(fake.media.mode(), M::Playing);
    }
}

TEST_F(ShutdownTest, QuickSaveIsReplacedOnlyWithASelectedTrack) {
    struct Case {
        int items, selected;
        bool replaced;
    };
    // An empty list and a list without a selection both leave the earlier file in place. With row
    // 1 of two selected, the whole list is saved from row 0 on, not just the selected row.
    const Case cases[] = {{0, -1, false}, {2, -1, false}, {2, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " " << c.selected);
        writeFile(dir.file("quicksave.ZelkList"), "/earlier.mp3\r\n");
        if (app)
            restart();
        else
            start();
        for (int i = 0; i < c.items; ++i)
            addItem("/music/" + std::to_string(i) + ".mp3");
        PlayList->ListView1.SetItemIndex(c.selected);
        Plor->A8->Click();
        EXPECT_EQ(readFile(dir.file("quicksave.ZelkList")),
                  c.replaced ? "/music/0.mp3\r\n/music/1.mp3\r\n" : "/earlier.mp3\r\n");
    }
}

TEST_F(ShutdownTest, AFailingSettingsWriteIsShownAndTheProgramStillEnds) {
    start();
    addItem("/a.mp3");
    PlayList->ListView1.SetItemIndex(0);
    changeMainWindow();
    const std::string before = readFile(iniPath());
    {
        // The new settings file cannot be written whole; the short list still fits.
        ScopedFileSizeLimit limit(60);
        // The list is "/a.mp3" with a line end, 8 bytes, and so stays below the limit that the
        // settings exceed. That separates the two writes: one fails, the other must still be done.
        Plor->UserClose();
    }
    EXPECT_TRUE(app->Terminated());
    // Comparing the full list of texts also proves that there was no second box.
    EXPECT_EQ(fake.dialogs.texts(), Strings{"Не удаётся записать файл " + iniPath()});
    EXPECT_EQ(fake.dialogs.messages[0].caption, "Zelk music");
    // The batch goes in whole or not at all: the file is as it was.
    EXPECT_EQ(readFile(iniPath()), before);
    // The failed settings write comes with neither a lost list nor a skipped output reset: the
    // remaining steps of the close still run.
    EXPECT_EQ(readFile(dir.file("quicksave.ZelkList")), "/a.mp3\r\n");
    EXPECT_EQ(fake.output.level(), 0xFF46FF46u);
}

TEST_F(ShutdownTest, ASettingsFileThatCannotBeWrittenDoesNotKeepTheExitCommandFromEnding) {
    writeFile(iniPath(), "");
    start();
    playFirst();
    PlayList->Show();
    ::chmod(iniPath().c_str(), 0444);
    run([] { Plor->A8->Click(); });
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(fake.media.mode(), M::Stopped);
    EXPECT_EQ(readFile(dir.file("quicksave.ZelkList")), track("a.mp3") + "\r\n");
    EXPECT_EQ(readFile(iniPath()), "");
}

// Settings that any write makes longer than a limit of 60 bytes.
const std::string kLongerThanTheLimit = "[Earlier]\r\nKey=" + std::string(100, 'x') + "\r\n";

// Every window writes the same file as the player ends: its failure is one
// box, and a failure of another file another one.
TEST_F(ShutdownTest, AnExitThatCannotWriteShowsOneBoxPerFile) {
    writeFile(dir.file("quicksave.ZelkList"), "/earlier.mp3\r\n");
    // 117 bytes already, so rewriting the file with anything added cannot fit into 60.
    writeFile(iniPath(), kLongerThanTheLimit);
    start();
    // A row has 5005 characters and a line end, so three rows make 15021 bytes.
    for (char c : std::string("abc"))
        addItem("/" + std::string(5000, c) + ".mp3");
    // Without a selection the list would not be written at all, and its failure could not show up.
    PlayList->ListView1.SetItemIndex(0);
    PlayList->Show();
    Options->Show();
    MiniPlayer->Show();
    // Read after the start, so that the comparison covers just what the exit does.
    const std::string before = readFile(iniPath());
    {
        ScopedFileSizeLimit limit(60);
        Plor->A8->Click();
        // Has to happen while the limit is in force: windows still shown write their settings as
        // they are destroyed, and outside this block those writes would succeed and change the
        // file.
        app->DestroyForms();
    }
    EXPECT_EQ(fake.dialogs.texts(),
              (Strings{"Не удаётся записать файл " + iniPath(),
                       "Не удаётся создать файл " + dir.file("quicksave.ZelkList")}));
    EXPECT_EQ(readFile(iniPath()), before);
    EXPECT_EQ(readFile(dir.file("quicksave.ZelkList")), "/earlier.mp3\r\n");
    // An ordinary exit reports through boxes; the session is told nothing.
    EXPECT_TRUE(fake.session.told.empty());
}

// Nobody is there to click at a session's end: nothing may wait on a box.
TEST_F(ShutdownTest, ASessionEndThatCannotWriteAsksNothingTellsEachFailureOnceAndEnds) {
    const std::string iniFailed = "Не удаётся записать файл " + iniPath();
    const std::string listFailed = "Не удаётся создать файл " + dir.file("quicksave.ZelkList");
    struct Case {
        const char* what;
        // The session ends while this box is open; none: while nothing is.
        const char* during;
        // Expected failures in the order they are told, each file once, although several windows
        // write the settings file.
        Strings told;
    } cases[] = {{"no box open", nullptr, {iniFailed, listFailed}},
                 {"the exit's box open", "exit", {iniFailed, listFailed}},
                 // Nothing selected: the list is not written.
                 {"a play box open", "play", {iniFailed}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir.file("quicksave.ZelkList"), "/earlier.mp3\r\n");
        writeFile(iniPath(), kLongerThanTheLimit);
        if (app)
            restart();
        else
            start();
        for (char ch : std::string("abc"))
            addItem("/" + std::string(5000, ch) + ".mp3");
        PlayList->ListView1.SetItemIndex(0);
        PlayList->Show();
        MiniPlayer->Show();
        // Makes a question possible in the first place; with the option off, the case without an
        // open box would prove nothing about it.
        Options->ExitWindow.SetChecked(true);
        fake.dialogs.messages.clear();
        fake.session.told.clear();
        const std::string before = readFile(iniPath());
        {
            ScopedFileSizeLimit limit(60);
            if (c.during) {
                fake.dialogs.whileOpen = [this] {
                    // Reset before the call, so that a further box would not end the session a
                    // second time. The reset may destroy the running lambda, so nothing captured
                    // is used after it; Plor is reached without this.
                    fake.dialogs.whileOpen = nullptr;
                    Plor->SessionEnding();
                };
                if (std::string(c.during) == "exit") {
                    Plor->A8->Click();
                } else {
                    // Clearing the selection does two things: Play has nothing to play and opens
                    // its box, and the quick save is skipped, which is why this case expects one
                    // failure only. Play does not end the program itself, so the Terminated check
                    // also shows that the box was really open.
                    PlayList->ListView1.SetItemIndex(-1);
                    Plor->BPlay.Click();
                }
            } else {
                Plor->SessionEnding();
            }
            app->DestroyForms();
        }
        EXPECT_TRUE(app->Terminated());
        EXPECT_LE(fake.dialogs.messages.size(), c.during ? 1u : 0u)
            << "only the box that was open already";
        EXPECT_EQ(fake.session.told, c.told);
        EXPECT_EQ(readFile(iniPath()), before);
        EXPECT_EQ(readFile(dir.file("quicksave.ZelkList")), "/earlier.mp3\r\n");
        // If a case never opened its box, its handler would still be set and fire in the next one.
        fake.dialogs.whileOpen = nullptr;
    }
}

TEST_F(ShutdownTest, AQuickSaveThatCannotBeWrittenIsShownAndTheProgramStillEnds) {
    writeFile(dir.file("quicksave.ZelkList"), "/earlier.mp3\r\n");
    start();
    // Longer than the limit below, while the settings stay well under it.
    for (char c : std::string("abc"))
        addItem("/" + std::string(5000, c) + ".mp3");
    PlayList->ListView1.SetItemIndex(0);
    {
        // The 15021 bytes of the list exceed this limit, so here only the quick save fails.
        ScopedFileSizeLimit limit(8192);
        Plor->A8->Click();
    }
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(fake.dialogs.texts(),
              Strings{"Не удаётся создать файл " + dir.file("quicksave.ZelkList")});
    EXPECT_EQ(readFile(dir.file("quicksave.ZelkList")), "/earlier.mp3\r\n");
    // This key is written by the close handler but not at a session end, so its presence shows
    // that the ordinary close stored the settings despite the failing list.
    EXPECT_TRUE(TIniFile(zelk::test::HostFiles(), iniPath()).ValueExists("Plor", "Visible"));
}

// The end of the loop closes a box that is open when the session ends: what
// it said is told with the rest, though its write is not tried again.
TEST_F(ShutdownTest, WhatAnErrorBoxOpenAtTheSessionEndSaysIsToldWithTheRest) {
    writeFile(iniPath(), kLongerThanTheLimit);
    start();
    Options->TrackPosStart.SetChecked(true);
    playFirst();
    fake.dialogs.whileOpen = [this] {
        fake.dialogs.whileOpen = nullptr;
        Plor->SessionEnding();
    };
    {
        // One byte is too little even for the short config.ini, so all three files fail.
        ScopedFileSizeLimit limit(1);
        // The exit's stop writes config.ini first, and its box is open.
        Plor->A8->Click();
        app->DestroyForms();
    }
    const std::string configFailed = "Не удаётся создать файл " + dir.file("config.ini");
    EXPECT_EQ(fake.dialogs.texts(), Strings{configFailed});
    // The failure from the box comes first and is repeated here, followed by two that were never
    // shown in a box.
    EXPECT_EQ(fake.session.told,
              (Strings{configFailed, "Не удаётся записать файл " + iniPath(),
                       "Не удаётся создать файл " + dir.file("quicksave.ZelkList")}));
}

TEST_F(ShutdownTest, SessionEndSavesWithoutAskingOnceAndEnds) {
    // Seeds the three entries a session end leaves out with values unlike the window's state later
    // on: 0 against a checked CornerCh, another hint, and 0 against a visible window. If one were
    // written after all, the checks below would see it.
    writeFile(iniPath(), "[CornerCh]\r\nChecked=0\r\n[Ring]\r\nHint=earlier\r\n"
                         "[Plor]\r\nVisible=0\r\n");
    start();
    Options->ExitWindow.SetChecked(true);
    playFirst();
    PlayList->Show();
    changeMainWindow();
    Plor->SessionEnding();

    EXPECT_TRUE(fake.dialogs.messages.empty()) << "no confirmation";
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(fake.media.mode(), M::Stopped);
    EXPECT_FALSE(PlayList->Visible());
    EXPECT_EQ(fake.output.level(), 0xFF46FF46u);
    EXPECT_EQ(readFile(dir.file("quicksave.ZelkList")), track("a.mp3") + "\r\n");
    TIniFile ini(zelk::test::HostFiles(), iniPath());
    for (const Key& k : kMainKeys) {
        SCOPED_TRACE(std::string(k.section) + "/" + k.key);
        if (leftOutAtSessionEnd(k)) continue;
        EXPECT_EQ(ini.ReadString(k.section, k.key, "(missing)"), k.value);
    }
    EXPECT_EQ(ini.ReadString("CornerCh", "Checked", ""), "0");
    EXPECT_EQ(ini.ReadString("Ring", "Hint", ""), "earlier");
    EXPECT_EQ(ini.ReadString("Plor", "Visible", ""), "0");
    EXPECT_TRUE(ini.ValueExists("PlayList", "Top")) << "the play list stored its own";

    // It runs once, and no close handler runs after it.
    Plor->SetTop(5);
    Plor->SessionEnding();
    Plor->Close();
    // A new reader, since the one above was made before the second session end.
    TIniFile after(zelk::test::HostFiles(), iniPath());
    EXPECT_EQ(after.ReadString("Plor", "Top", ""), "321");
    EXPECT_EQ(after.ReadString("Plor", "Visible", ""), "0");
}

TEST_F(ShutdownTest, SessionEndDuringTheConfirmationEndsWithoutTheCloseHandler) {
    writeFile(iniPath(), "[Plor]\r\nVisible=0\r\n");
    start();
    Options->ExitWindow.SetChecked(true);
    // The session ends inside the question that Close is waiting on. When the question returns,
    // Close must not go on to its handler, which would turn the stored 0 of Plor/Visible into 1.
    fake.dialogs.whileOpen = [] { Plor->SessionEnding(); };
    Plor->Close();
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(TIniFile(zelk::test::HostFiles(), iniPath()).ReadString("Plor", "Visible", ""), "0");
}

TEST_F(ShutdownTest, WindowsStillShownAtTheEndStoreTheirSettingsAsTheyGo) {
    start();
    PlayList->Show();
    PlayList->SetBounds(77, 88, 290, 222);
    Plor->UserClose();
    ASSERT_TRUE(app->Terminated());
    // Ending the loop has not stored the play list's position yet; that happens in DestroyForms
    // below, with left 77 and top 88.
    EXPECT_FALSE(TIniFile(zelk::test::HostFiles(), iniPath()).ValueExists("PlayList", "Top"));
    app->DestroyForms();
    TIniFile ini(zelk::test::HostFiles(), iniPath());
    EXPECT_EQ(ini.ReadString("PlayList", "Top", ""), "88");
    EXPECT_EQ(ini.ReadString("PlayList", "Left", ""), "77");
}

} // namespace zelk::test
