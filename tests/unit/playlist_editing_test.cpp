/*
 * Exercises editing of the play list through the controls a user has: adding by dialog, drop or
 * folder, removing, clearing, exchanging by drag, searching and copying. A typical test starts the
 * player, fills the list, acts, then compares captions, paths, selection and counter, because an
 * action may update some of these and leave others alone. Dialog answers are queued in the fake
 * before the click that uses them, and a drop takes effect once the loop runs its posted work. The
 * tests that loop over cases restart the player for each one, except the search, which keeps one
 * list throughout.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "list_fixture.h"

namespace zelk::test {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class PlayListEditingTest : public ListFixture {
protected:
    // Only joins names to a folder prefix and creates no file; tests that play something add their
    // rows with track() instead.
    void fill(const Strings& names) {
        for (auto& n : names)
            addItem("/music/" + n);
    }
    // A failed ASSERT leaves this helper only, and the calling test runs on.
    void play(int index) {
        PlayList->ListView1.SetItemIndex(index);
        Plor->BPlay.Click();
        ASSERT_EQ(fake.media.mode(), platform::MediaMode::Playing);
    }
    // Two pixels below the top edge of the row, so the point falls inside it and not on a border.
    static int rowY(int row) { return row * TListView::kHeadlessRowHeight + 2; }
};

TEST_F(PlayListEditingTest, AddedTracksAreNumberedFromTheCountAndSelectTheTop) {
    struct Case {
        const char* via;
        int selectedBefore;
        const char* counter;
    };
    // The counter shows the old selection against the new count: with index 2 selected and two
    // tracks added to three it reads "3/5", though the selection then moves to the top. No
    // selection counts as 0.
    const Case cases[] = {
        {"C2", -1, "0/5"}, {"Add_Button", 2, "3/5"}, {"BEcject", -1, "0/5"}, {"drop", 1, "2/5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.via);
        // The first case starts the player, later ones restart it; the expected numbers from 01
        // rely on an empty list each time.
        if (app)
            restart();
        else
            start();
        fill({"a.mp3", "b.mp3", "c.mp3"});
        PlayList->ListView1.SetItemIndex(c.selectedBefore);
        // Switched off first, so that finding them enabled at the end proves the adding did it.
        disablePlayControls();
        const Strings chosen{"/new/d.mp3", "/new/e.wma"};
        const std::string via = c.via;
        if (via == "drop") {
            PlayList->ListView1.UserDropFiles(chosen);
            // The drop only posts its work; without this the list would still hold three rows.
            fake.loop.runPosted();
        } else {
            fake.dialogs.openAnswers.push_back(chosen);
            if (via == "C2")
                PlayList->C2->Click();
            else if (via == "Add_Button")
                PlayList->Add_Button.Click();
            else
                Plor->BEcject.Click();
            // Checked in this branch only, since a drop opens no dialog.
            const auto& r = fake.dialogs.requests.back();
            EXPECT_TRUE(r.multiSelect);
            ASSERT_EQ(r.filters.size(), 4u);
            EXPECT_EQ(r.filters[0].patterns, "*.mp3;*.wav;*.wave;*.wma");
            EXPECT_EQ(r.filters[2].patterns, "*.wave;*.wav");
            EXPECT_EQ(r.filterIndex, 1);
        }
        EXPECT_EQ(captions(),
                  (Strings{"01. a.mp3", "02. b.mp3", "03. c.mp3", "04. d.mp3", "05. e.wma"}));
        EXPECT_EQ(paths()[3], "/new/d.mp3");
        EXPECT_EQ(paths()[4], "/new/e.wma");
        EXPECT_EQ(counter(), c.counter) << "refreshed before the selection moves";
        EXPECT_EQ(selected(), 0);
        EXPECT_TRUE(playControlsEnabled());
    }
}

TEST_F(PlayListEditingTest, AddTracksDialogStartsWhereTheLastOneEnded) {
    start();
    fake.dialogs.openAnswers.push_back(Strings{"/home/me/Music/a.mp3"});
    // No value stands for a cancelled dialog. The first click takes the file, the second is
    // cancelled but still records the folder it was opened in.
    fake.dialogs.openAnswers.push_back(std::nullopt);
    PlayList->C2->Click();
    PlayList->C2->Click();
    EXPECT_EQ(fake.dialogs.requests.back().initialDir, "/home/me/Music");
    EXPECT_EQ(PlayList->ListView1.Items.Count(), 1) << "cancelled: nothing added";
}

TEST_F(PlayListEditingTest, NumbersNeverChangeAfterTheyWereGiven) {
    start();
    fill({"a.mp3", "b.mp3", "c.mp3"});
    PlayList->ListView1.SetItemIndex(1);
    PlayList->C4->Click();
    EXPECT_EQ(captions(), (Strings{"01. a.mp3", "03. c.mp3"}));
    // The next number comes from the count, so it may repeat.
    fake.dialogs.openAnswers.push_back(Strings{"/music/d.mp3"});
    // Two rows are left, so the new one gets 03, the number c.mp3 already carries.
    PlayList->C2->Click();
    EXPECT_EQ(captions(), (Strings{"01. a.mp3", "03. c.mp3", "03. d.mp3"}));
}

TEST_F(PlayListEditingTest, RemovalSelectsTheFollowingOrTheNewLastItem) {
    struct Case {
        int count, selectedBefore;
        Strings left;
        int selectedAfter;
        const char* counter;
    };
    // The index stays where it was unless it now lies past the end: removing row 2 of three leaves
    // rows 0 and 1, so 1 is selected. "N" is expected where nothing refreshed the counter.
    const Case cases[] = {
        {3, 1, {"01. a.mp3", "03. c.mp3"}, 1, "2/2"},
        {3, 2, {"01. a.mp3", "02. b.mp3"}, 1, "2/2"},
        {3, 0, {"02. b.mp3", "03. c.mp3"}, 0, "1/2"},
        {1, 0, {}, -1, "N"}, // the counter is not refreshed for an empty list
        {3, -1, {"01. a.mp3", "02. b.mp3", "03. c.mp3"}, -1, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, " << c.selectedBefore);
        if (app)
            restart();
        else
            start();
        const Strings all{"a.mp3", "b.mp3", "c.mp3"};
        fill(Strings(all.begin(), all.begin() + c.count));
        PlayList->ListView1.SetItemIndex(c.selectedBefore);
        PlayList->Rem_Button.Click();
        EXPECT_EQ(captions(), c.left);
        EXPECT_EQ(selected(), c.selectedAfter);
        EXPECT_EQ(counter(), c.counter);
    }
}

TEST_F(PlayListEditingTest, RemovingThePlayingTrackDoesNotStopIt) {
    start();
    addItem(track("a.mp3"));
    addItem(track("b.mp3"));
    play(0);
    PlayList->C4->Click();
    EXPECT_EQ(fake.media.mode(), platform::MediaMode::Playing);
}

TEST_F(PlayListEditingTest, ClearingStopsOnlyAPlayingPlayer) {
    using M = platform::MediaMode;
    // A paused player must stay paused when its list is cleared, while a playing one goes to
    // stopped.
    for (M before : {M::Playing, M::Paused}) {
        SCOPED_TRACE(static_cast<int>(before));
        if (app)
            restart();
        else
            start();
        // Closes what the previous case left in the fake media, so that its mode cannot carry over
        // into this one.
        fake.media.close();
        addItem(track("a.mp3"));
        play(0);
        if (before == M::Paused) Plor->BPause.Click();
        ASSERT_EQ(fake.media.mode(), before);
        PlayList->C5->Click();
        EXPECT_EQ(PlayList->ListView1.Items.Count(), 0);
        // Clearing does refresh the counter, unlike removing the only row, which leaves it as it
        // was.
        EXPECT_EQ(counter(), "0/0");
        EXPECT_EQ(fake.media.mode(), before == M::Playing ? M::Stopped : M::Paused);
        EXPECT_TRUE(fake.dialogs.messages.empty());
    }
}

TEST_F(PlayListEditingTest, DragAndDropExchangesTwoItems) {
    struct Case {
        int from;
        std::vector<int> passOver; // rows the pointer moves over; -1: below the items
        Strings order;
        int selectedAfter;
    };
    // Source and target swap places and the rows between stay put: dragging 0 over 1 and 2 gives
    // C, B, A. Captions keep their numbers, and the selection stays at the source index rather
    // than following the track.
    const Case cases[] = {
        // Dropped below the items: the last row passed over is the target.
        {0, {1, 2, -1}, {"03. C.mp3", "02. B.mp3", "01. A.mp3"}, 0},
        {2, {1}, {"01. A.mp3", "03. C.mp3", "02. B.mp3"}, 2},
        {1, {1}, {"01. A.mp3", "02. B.mp3", "03. C.mp3"}, 1}, // onto itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        if (app)
            restart();
        else
            start();
        fill({"A.mp3", "B.mp3", "C.mp3"});
        auto& list = PlayList->ListView1;
        list.UserMouseDown(TMouseButton::Left, {}, 5, rowY(c.from));
        ASSERT_EQ(PlayList->DragItemIndex, c.from);
        for (int row : c.passOver)
            list.UserDragMove(5, row < 0 ? 500 : rowY(row));
        // Dropped below the items in every case, so the target can come only from the rows passed
        // over, not from the drop point.
        list.UserDrop(5, 500);
        // The number, dot and space take four characters, so the substr(4) below leaves the bare
        // file name to compare with the path.
        EXPECT_EQ(captions(), c.order);
        // Paths travel with their captions.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(TrackFileName(paths()[i]), captions()[i].substr(4));
        EXPECT_EQ(selected(), c.selectedAfter);
        EXPECT_EQ(list.Items.Count(), 3);
    }
}

TEST_F(PlayListEditingTest, ADragFromOutsideTheItemsMovesNothing) {
    start();
    fill({"A.mp3", "B.mp3"});
    auto& list = PlayList->ListView1;
    // An earlier drag's target does not carry over to the next one.
    list.UserMouseDown(TMouseButton::Left, {}, 5, rowY(0));
    list.UserDragMove(5, rowY(1));
    list.UserMouseUp(TMouseButton::Left, {}, 5, rowY(1));
    list.UserMouseDown(TMouseButton::Left, {}, 5, rowY(0));
    // Dropped without a move since the press. Had row 1 survived as target from the drag before, A
    // and B would now be exchanged.
    list.UserDrop(5, 500);
    EXPECT_EQ(captions(), (Strings{"01. A.mp3", "02. B.mp3"}));
    list.UserMouseDown(TMouseButton::Left, {}, 5, 500); // below the items: no selection
    ASSERT_EQ(PlayList->DragItemIndex, -1);
    // Passing over a real row supplies a target, but with no source row the drop must still do
    // nothing.
    list.UserDragMove(5, rowY(1));
    list.UserDrop(5, rowY(1));
    EXPECT_EQ(captions(), (Strings{"01. A.mp3", "02. B.mp3"}));
}

TEST_F(PlayListEditingTest, SearchSelectsTheLastCaptionHoldingTheText) {
    struct Case {
        const char* text;
        int key;
        int selectedAfter;
    };
    // The number is part of the searched caption: "01" ends at index 9, so the tenth caption holds
    // it as well as the first, and the last match wins. An empty text or one found nowhere leaves
    // the selection alone.
    const Case cases[] = {
        {"Rock", vk::Return, 2}, {"rock", vk::Return, 1}, // letter case counts
        {"01", vk::Return, 9},   {"", vk::Return, 1},
        {"zzz", vk::Return, 1},  {"Rock", 'A', 1}, // only Enter searches
    };
    start();
    fill({"Rock.mp3", "pop.mp3", "Rock live.mp3", "x.mp3", "x.mp3", "x.mp3", "x.mp3", "x.mp3",
          "x.mp3", "y.mp3"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.key));
        // Row 1 holds none of the searched texts except the empty one, so a selection still there
        // means that the search moved nothing.
        PlayList->ListView1.SetItemIndex(1);
        // A marker text: still finding it afterwards shows that a search moves the selection
        // without refreshing the counter.
        PlayList->NumTrack.SetCaption("old");
        PlayList->SearchEdit.SetText(c.text);
        PlayList->SearchEdit.UserKeyUp(c.key, {});
        EXPECT_EQ(selected(), c.selectedAfter);
        EXPECT_EQ(counter(), "old");
    }
}

TEST_F(PlayListEditingTest, SearchInAnEmptyListDoesNothing) {
    start();
    PlayList->SearchEdit.SetText("a");
    PlayList->SearchEdit.UserKeyUp(vk::Return, {});
    EXPECT_EQ(selected(), -1);
}

TEST_F(PlayListEditingTest, AddFolderTakesItsOwnVisibleMp3FilesInNameOrder) {
    const fs::path folder = dir.path() / "Music";
    fs::create_directories(folder / "sub");
    // A folder with a track's name, which must not be taken for a file.
    fs::create_directories(folder / "dir.mp3");
    for (const char* name : {"b.mp3", "A.MP3", "c.Mp3", ".hidden.mp3", "song.wav", "song.wma",
                             "notes.txt", "x.mp3.bak", "sub/deep.mp3"})
        writeFile((folder / name).string(), "x");
    // A link to a track is taken under its own name, as a row besides the file it points to.
    fs::create_symlink(folder / "b.mp3", folder / "link.mp3");
    start();
    fill({"first.mp3"});
    PlayList->ListView1.SetItemIndex(0);
    PlayList->NumTrack.SetCaption("old");
    // Together with the marker caption above, this makes a refresh or an enabling visible; adding
    // a folder does neither, unlike adding files.
    disablePlayControls();
    fake.dialogs.folderAnswers.push_back(folder.string());
    PlayList->N2->Click();
    const std::string f = folder.string() + "/";
    EXPECT_EQ(captions(),
              (Strings{"01. first.mp3", "02. A.MP3", "03. b.mp3", "04. c.Mp3", "05. link.mp3"}));
    EXPECT_EQ(paths(),
              (Strings{"/music/first.mp3", f + "A.MP3", f + "b.mp3", f + "c.Mp3", f + "link.mp3"}));
    // Nothing is refreshed, selected or enabled.
    EXPECT_EQ(counter(), "old");
    EXPECT_EQ(selected(), 0);
    EXPECT_FALSE(Plor->BPlay.Enabled());
    EXPECT_EQ(PlayList->ListBox1.Items.Count(), 0);

    // The same folder chosen with a trailing slash gives the same paths.
    fake.dialogs.folderAnswers.push_back(f);
    PlayList->N2->Click();
    // Rows 0 to 4 are there already, so index 5 is the first of the second round. The same files
    // are added again, not skipped as duplicates.
    EXPECT_EQ(paths()[5], f + "A.MP3");
}

TEST_F(PlayListEditingTest, AddFolderWithoutMp3FilesOrThatIsGone) {
    fs::create_directories(dir.path() / "empty");
    writeFile(dir.file("empty/a.wav"), "x");
    start();
    fake.dialogs.folderAnswers.push_back(dir.file("empty"));
    // A folder that opens but holds no mp3 file is passed over in silence; only one that cannot be
    // opened raises a box.
    PlayList->N2->Click();
    EXPECT_EQ(PlayList->ListView1.Items.Count(), 0);
    EXPECT_TRUE(fake.dialogs.messages.empty());

    fake.dialogs.folderAnswers.push_back(dir.file("gone"));
    run([] { PlayList->N2->Click(); });
    EXPECT_EQ(fake.dialogs.texts(), Strings{"Не удаётся открыть папку " + dir.file("gone")});
    EXPECT_EQ(PlayList->ListView1.Items.Count(), 0);
    EXPECT_EQ(PlayList->ListBox1.Items.Count(), 0);
}

TEST_F(PlayListEditingTest, CopyTrackPutsTheSelectedFileOnTheClipboard) {
    start();
    fill({"a.mp3", "b.mp3"});
    // With nothing selected the clipboard is left untouched.
    PlayList->C3->Click();
    EXPECT_TRUE(fake.desktop.clipboard.empty()) << "nothing selected";
    PlayList->ListView1.SetItemIndex(1);
    PlayList->C3->Click();
    // The full path goes there, not the numbered caption.
    EXPECT_EQ(fake.desktop.clipboard, Strings{"/music/b.mp3"});
}

} // namespace zelk::test
