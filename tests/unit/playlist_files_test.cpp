/*
 * Drives opening, saving, quick-saving and start-up loading of play lists through the program's
 * own menu items, with faked dialogs, media device and event loop. A test queues a dialog answer,
 * clicks, and then compares what the fakes recorded, the window state and the bytes on disk. For
 * start-up behaviour the settings and list files must be on disk before the program starts, and
 * the loop must then be advanced for the loading to happen. The test directory survives a restart,
 * which is how a list saved in one run comes back in the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "list_fixture.h"
#include "platform/ShellIntegration.h"
#include "support/ScopedLimits.h"

namespace zelk::test {

namespace {

// Keeps list type registrations as "exe|icon" strings, so one comparison covers both arguments.
// The autostart overrides are inert and report it as off.
class RecordingShell : public platform::ShellIntegration {
public:
    void registerListType(const std::string& exe, const std::string& icon) override {
        calls.push_back(exe + "|" + icon);
    }
    void setAutostart(bool, const std::string&) override {}
    bool autostartEnabled() const override { return false; }
    std::vector<std::string> calls;
};

} // namespace

// Starting is left to the test bodies instead of SetUp, because several of them must put settings
// or a quick-save on disk before start() runs.
class PlayListFilesTest : public ListFixture {
protected:
    // Three tracks, one with a blank and one with a Cyrillic name.
    std::vector<std::string> threeTracks() {
        return {track("a.mp3"), track("b c.mp3"), track("трек.mp3")};
    }
    // The expected bytes of a saved list: CR LF follows the last path too, so two paths give two
    // line ends and an empty list gives an empty file.
    static std::string asFile(const std::vector<std::string>& lines) {
        std::string bytes;
        for (auto& l : lines)
            bytes += l + "\r\n";
        return bytes;
    }
    // Shared by the save and the open dialog, which must offer the same filters. The size is
    // asserted first because the lines after it index the vector; a failed assertion leaves this
    // helper, not the calling test.
    void checkListDialog(const platform::FileDialogRequest& r) {
        ASSERT_EQ(r.filters.size(), 2u);
        EXPECT_EQ(r.filters[0].name, "Zelk music Play list");
        EXPECT_EQ(r.filters[0].patterns, "*.ZelkList");
        EXPECT_EQ(r.filters[1].name, "Текстовый документ");
        EXPECT_EQ(r.filters[1].patterns, "*.txt");
        EXPECT_EQ(r.filterIndex, 1);
        EXPECT_EQ(r.defaultExt, "ZelkList");
    }
};

TEST_F(PlayListFilesTest, SaveOpenAndQuickSaveRoundTrip) {
    start();
    const auto tracks = threeTracks();
    for (auto& t : tracks)
        addItem(t);

    // Saved through the play list's menu; a name without extension gets ".ZelkList".
    answerSave(dir.file("mine"));
    PlayList->CC2->Click();
    ASSERT_EQ(fake.dialogs.requests.size(), 1u);
    checkListDialog(fake.dialogs.requests[0]);
    EXPECT_TRUE(fake.dialogs.requests[0].overwritePrompt);
    EXPECT_EQ(readBytes(dir.file("mine.ZelkList")), asFile(tracks));

    // Opened: the same paths with plain captions, item 0 selected, counter not yet.
    PlayList->ListView1.Items.Clear();
    // Switched off beforehand so that finding the controls enabled further down proves that
    // opening the list did it.
    disablePlayControls();
    answerOpen(dir.file("mine.ZelkList"));
    PlayList->CC1->Click();
    checkListDialog(fake.dialogs.requests[1]);
    EXPECT_EQ(fake.dialogs.requests[1].initialDir, dir.path().string()) << "where the save was";
    EXPECT_EQ(paths(), tracks);
    EXPECT_EQ(captions(), (std::vector<std::string>{"a.mp3", "b c.mp3", "трек.mp3"}));
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(counter(), "0/3");
    EXPECT_TRUE(playControlsEnabled());
    // The list box must be empty again once a file operation is over; the failing opens and saves
    // below check the same.
    EXPECT_EQ(PlayList->ListBox1.Items.Count(), 0);

    // The exit keeps it (item 0 is selected) and list loading is remembered.
    Options->LoadPL.SetChecked(true);
    // Leaving through the menu is what writes the quick-save, so its bytes can be compared as soon
    // as the application has terminated.
    Plor->A8->Click();
    ASSERT_TRUE(app->Terminated());
    EXPECT_EQ(readBytes(dir.file("quicksave.ZelkList")), asFile(tracks));

    // The next start brings it back with numbered captions.
    restart();
    fake.loop.advance(1000);
    EXPECT_EQ(paths(), tracks);
    // The same file gives "a.mp3" when opened by menu but "01. a.mp3" when loaded at start-up, and
    // here no row gets selected. The two paths differ on purpose in this test, so merging them
    // would break it.
    EXPECT_EQ(captions(), (std::vector<std::string>{"01. a.mp3", "02. b c.mp3", "03. трек.mp3"}));
    EXPECT_EQ(selected(), -1);
    EXPECT_EQ(counter(), "0/3");
    EXPECT_TRUE(playControlsEnabled());
}

// Opening an empty file through CC1 refreshes the counter to "0/0", while AA12 and BB2 leave the
// initial "N". With two rows the three ways agree on "0/2", although row 0 is selected.
TEST_F(PlayListFilesTest, TheCounterAfterEachWayOfOpening) {
    const std::string emptyFile = dir.file("empty.ZelkList");
    const std::string two = dir.file("two.txt");
    writeFile(emptyFile, "");
    // Bare LF line ends and no line end after the last path: the reader must still deliver two
    // rows. The paths need not exist for that.
    writeFile(two, "/x/1.mp3\n/x/2.mp3");
    struct Case {
        const char* via;
        std::string file;
        const char* counter;
    };
    const Case cases[] = {
        {"CC1", emptyFile, "0/0"}, {"AA12", emptyFile, "N"}, {"BB2", emptyFile, "N"},
        {"CC1", two, "0/2"},       {"AA12", two, "0/2"},     {"BB2", two, "0/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.via) + " " + c.file);
        // The first pass has no application yet and must start one; later passes replace the
        // running one.
        if (app)
            restart();
        else
            start();
        // The media fake is reset by hand so that a track from the previous case cannot leak into
        // this one. The log is cleared after the close, so it begins blank whatever closing
        // recorded.
        fake.media.close();
        fake.media.log.clear();
        // Neither option may play or stop anything on an empty list.
        Options->StartOpenCh.SetChecked(true);
        Options->StopOpenCh.SetChecked(true);
        disablePlayControls();
        answerOpen(c.file);
        const std::string via = c.via;
        // The table is built before the first start, so it names menu items as text and they are
        // turned into pointers here, once the windows exist.
        TMenuItem* item = via == "CC1" ? PlayList->CC1 : via == "AA12" ? Plor->AA12 : Plor->BB2;
        item->Click();
        EXPECT_EQ(counter(), c.counter);
        const bool empty = c.file == emptyFile;
        EXPECT_EQ(selected(), empty ? -1 : 0);
        EXPECT_EQ(Plor->BPlay.Enabled(), !empty);
        if (empty) {
            EXPECT_TRUE(fake.media.log.empty());
        }
    }
}

// Covers how the two options combine with a track that may already be playing. With both on, the
// first new track is opened and then stopped, so the mode is Stopped while the open file has
// changed. With only stopping on and nothing open, the device stays NotOpen.
TEST_F(PlayListFilesTest, StartAndStopOnOpening) {
    struct Case {
        bool startOpen, stopOpen, playingBefore;
        platform::MediaMode mode;
        bool newTrackOpened;
    };
    using M = platform::MediaMode;
    const Case cases[] = {
        {false, false, true, M::Playing, false}, // the old track plays on
        {true, false, false, M::Playing, true},
        {false, true, true, M::Stopped, false},
        {false, true, false, M::NotOpen, false},
        {true, true, false, M::Stopped, true}, // started, then stopped again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startOpen << c.stopOpen << c.playingBefore);
        if (app)
            restart();
        else
            start();
        fake.media.close();
        fake.media.log.clear();
        const std::string old = track("old.mp3");
        const std::string first = track("first.mp3");
        writeFile(dir.file("new.ZelkList"), first + "\r\n" + track("second.mp3") + "\r\n");
        if (c.playingBefore) {
            addItem(old);
            // Play acts on the selected row, so the old track has to be selected before the click.
            PlayList->ListView1.SetItemIndex(0);
            Plor->BPlay.Click();
            ASSERT_EQ(fake.media.mode(), M::Playing);
        }
        Options->StartOpenCh.SetChecked(c.startOpen);
        Options->StopOpenCh.SetChecked(c.stopOpen);
        answerOpen(dir.file("new.ZelkList"));
        PlayList->CC1->Click();
        EXPECT_EQ(fake.media.mode(), c.mode);
        // Comparing against the first new path tells "the old track is still open" apart from "the
        // new one was opened", which the mode alone cannot do when both are Playing.
        EXPECT_EQ(fake.media.openFile() == first, c.newTrackOpened);
        EXPECT_EQ(selected(), 0);
        // Only playing refreshes the counter with the selection.
        EXPECT_EQ(counter(), c.startOpen ? "1/2" : "0/2");
    }
}

TEST_F(PlayListFilesTest, AListThatCannotBeReadLeavesListSelectionCounterAndTrack) {
    writeFile(iniPath(), "[TrackPosStart]\r\nChecked=0\r\n");
    start();
    const auto tracks = threeTracks();
    for (const auto& t : tracks)
        addItem(t);
    // Row 1 is neither "nothing selected" nor the row a successful open selects, so a reset in
    // either direction would show.
    PlayList->ListView1.SetItemIndex(1);
    Plor->BPlay.Click();
    const std::string counterBefore = counter();
    // Three kinds of unreadable path are tried: a missing file, a link whose target does not
    // exist, and a folder that exists but has no bytes to read as a list.
    std::filesystem::create_directory(dir.file("folder.ZelkList"));
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file("dangling.ZelkList"));
    for (const std::string& bad :
         {dir.file("gone.ZelkList"), dir.file("dangling.ZelkList"), dir.file("folder.ZelkList")}) {
        // Both lambdas are wrapped in std::function because a braced list in a range-for needs
        // elements of one type, and two lambdas never share theirs.
        for (const auto& open : {std::function<void()>([] { PlayList->CC1->Click(); }),
                                 std::function<void()>([] { Plor->OpenListExecute(); })}) {
            SCOPED_TRACE(bad);
            // Cleared per attempt, so the size check below means one message for this open and not
            // a running total.
            fake.dialogs.messages.clear();
            answerOpen(bad);
            run(open);
            ASSERT_EQ(fake.dialogs.messages.size(), 1u);
            EXPECT_EQ(fake.dialogs.messages[0].text, "Не удаётся открыть файл " + bad);
            EXPECT_EQ(fake.dialogs.messages[0].caption, "Zelk music");
            EXPECT_EQ(paths(), tracks);
            EXPECT_EQ(selected(), 1);
            EXPECT_EQ(counter(), counterBefore);
            EXPECT_EQ(fake.media.openFile(), tracks[1]);
            EXPECT_EQ(fake.media.mode(), platform::MediaMode::Playing);
            EXPECT_EQ(PlayList->ListBox1.Items.Count(), 0);
        }
    }
    // So the quick-save at the end keeps the list too.
    run([] { Plor->A8->Click(); });
    EXPECT_EQ(readBytes(dir.file("quicksave.ZelkList")), asFile(tracks));
}

TEST_F(PlayListFilesTest, SavingToAnUnwritableTargetReportsAndKeepsTheOldFile) {
    start();
    addItem("/music/a.mp3");
    // A plain file where the target needs a folder makes "plain/list.ZelkList" impossible to
    // create. The second target exists but has no write permission for anybody.
    writeFile(dir.file("plain"), "not a folder");
    const std::string readOnly = dir.file("kept.ZelkList");
    writeFile(readOnly, "/old.mp3\r\n");
    ::chmod(readOnly.c_str(), 0444);
    for (const std::string& target : {dir.file("plain/list.ZelkList"), readOnly}) {
        SCOPED_TRACE(target);
        fake.dialogs.messages.clear();
        answerSave(target);
        run([] { Plor->AA13->Click(); });
        ASSERT_EQ(fake.dialogs.texts(),
                  std::vector<std::string>{"Не удаётся создать файл " + target});
        EXPECT_EQ(paths(), std::vector<std::string>{"/music/a.mp3"});
        EXPECT_EQ(PlayList->ListBox1.Items.Count(), 0);
    }
    // The old bytes must survive, so a save may not empty or replace the existing file before it
    // knows that it can write.
    EXPECT_EQ(readBytes(readOnly), "/old.mp3\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("plain/list.ZelkList")));
}

TEST_F(PlayListFilesTest, CancelledDialogsChangeNothing) {
    start();
    addItem("/music/a.mp3");
    // An empty optional stands for a cancelled dialog. One is queued for opening and one for
    // saving, and the request count at the end proves that both dialogs really came up.
    fake.dialogs.openAnswers.push_back(std::nullopt);
    fake.dialogs.saveAnswers.push_back(std::nullopt);
    PlayList->CC1->Click();
    Plor->BB1->Click();
    EXPECT_EQ(paths(), std::vector<std::string>{"/music/a.mp3"});
    // Still the initial text although a row was added: adding does not refresh the counter.
    EXPECT_EQ(counter(), "N");
    EXPECT_EQ(fake.dialogs.requests.size(), 2u);
}

TEST_F(PlayListFilesTest, UnreadableQuickSaveIsReportedOnceAndTheStartUpRunsOnce) {
    writeFile(iniPath(), "[Loadd]\r\nChecked=1\r\n[LoadPL]\r\nChecked=1\r\n");
    // A folder by the quick-save's name exists but cannot be read as a file.
    std::filesystem::create_directory(dir.file("quicksave.ZelkList"));
    start();
    // The box keeps the loop running: the start-up must not come round again.
    fake.dialogs.whileOpen = [this] { fake.loop.advance(5000); };
    // The first second brings up the error box, and the box itself then lets five more seconds
    // pass. If the start-up were still armed in that time, it would fail again and add a second
    // message to the texts compared next.
    fake.loop.advance(1000);
    EXPECT_EQ(fake.dialogs.texts(), std::vector<std::string>{"Не удаётся открыть файл " +
                                                             dir.file("quicksave.ZelkList")});
    EXPECT_FALSE(Plor->ProgramLoad.Enabled());
    EXPECT_EQ(PlayList->ListView1.Items.Count(), 0);
    EXPECT_EQ(counter(), "N");
}

TEST_F(PlayListFilesTest, QuickSaveIsIgnoredWithListLoadingOff) {
    // Nothing stored, and the main window's copy of the option checked while the
    // option itself is off (with auto-play and a record of the last track).
    for (const char* ini : {"", "[Loadd]\r\nChecked=1\r\n[LoadPL]\r\nChecked=0\r\n"
                                "[AutoPlay]\r\nChecked=1\r\n[TrackNum]\r\nChecked=1\r\n"}) {
        SCOPED_TRACE(ini);
        writeFile(dir.file("quicksave.ZelkList"), track("a.mp3") + "\r\n");
        // A stored last track, which together with the checked auto-play options would be a reason
        // to open something. With list loading off it must have no effect.
        writeFile(dir.file("config.ini"), "200000\r\n0\r\n0\r\n");
        writeFile(iniPath(), ini);
        startAndLoad();
        EXPECT_EQ(PlayList->ListView1.Items.Count(), 0);
        EXPECT_EQ(counter(), "N");
        EXPECT_EQ(fake.media.openFile(), "");
        // The next pass starts the program again, so the windows of this one are taken down first.
        app->DestroyForms();
    }
}

TEST_F(PlayListFilesTest, StartUpRestoresTrackAndPositionAfterTheQuickSave) {
    const std::string second = track("second.mp3", 90000);
    writeFile(dir.file("quicksave.ZelkList"),
              track("first.mp3", 60000) + "\r\n" + second + "\r\n" + track("third.mp3") + "\r\n");
    // The last value, 1, is the zero-based row and the middle one, 30000, the position in
    // milliseconds, as the checks below show. The first equals the 90000 ms length given to the
    // second track.
    writeFile(dir.file("config.ini"), "90000\r\n30000\r\n1\r\n");
    writeFile(iniPath(), "[Loadd]\r\nChecked=1\r\n[LoadPL]\r\nChecked=1\r\n"
                         "[AutoPlay]\r\nChecked=1\r\n[TrackNum]\r\nChecked=1\r\n"
                         "[TrackPosStart]\r\nChecked=1\r\n");
    startAndLoad();
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(fake.media.openFile(), second);
    EXPECT_EQ(fake.media.mode(), platform::MediaMode::Playing);
    EXPECT_EQ(fake.media.position(), 30000);
    EXPECT_EQ(counter(), "2/3");
}

TEST_F(PlayListFilesTest, EveryStartRegistersTheListTypeWithTheBuiltInIconAfterTheWindow) {
    RecordingShell shell;
    // Has to be in place before start(), or the check that nothing was registered before the
    // window would prove nothing.
    fake.platform.shell = &shell;
    start();
    EXPECT_TRUE(shell.calls.empty()) << "the window comes first";
    fake.loop.advance(1000);
    EXPECT_EQ(shell.calls, std::vector<std::string>{dir.file("zelkmusic") + "|zelkmusic"});
    restart();
    fake.loop.advance(1000);
    // The recorder outlives the restart, so its calls add up: one from the first run and one from
    // the second.
    EXPECT_EQ(shell.calls.size(), 2u);
}

} // namespace zelk::test
