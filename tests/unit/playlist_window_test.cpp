/*
 * Checks the play list window itself: when its track counter refreshes, what mouse and keys do to
 * the selection, which settings are written on hiding, and how it attaches to the main window. The
 * fixture starts the program before a test body runs, and freshList() restarts it with a known
 * list where cases must not affect one another. Input goes through the User... methods of the
 * controls, and results are read back from the windows, the fake device and the settings file. The
 * counter is preset to a marker text, so an unchanged marker means that no refresh took place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "list_fixture.h"
#include "support/HostFiles.h"
#include "toolkit/IniFile.h"

namespace zelk::test {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class PlayListWindowTest : public ListFixture {
protected:
    void SetUp() override { start(); }
    // A fresh run with three playable tracks, row 1 selected and a counter
    // that no refresh has touched yet.
    std::vector<std::string> freshList() {
        restart();
        std::vector<std::string> p{track("a.mp3"), track("b.mp3"), track("c.mp3")};
        for (auto& path : p)
            addItem(path);
        PlayList->ListView1.SetItemIndex(1);
        // Set last, so that nothing done while filling and selecting can overwrite the marker. The
        // cases below expect "old" where no refresh may happen.
        PlayList->NumTrack.SetCaption("old");
        return p;
    }
    // Two pixels below the row's upper edge, so the point lies inside the row and not on the
    // border with the one above.
    static int rowY(int row) { return row * TListView::kHeadlessRowHeight + 2; }
    static constexpr int kBelowRows = 500;
    // Section names in the order they stand in the file, which shows what was written first. For
    // "[CC3]" the bracket is found at 4, so 3 characters are taken from index 1, giving "CC3"; a
    // trailing CR is left out the same way.
    Strings sections() const {
        Strings out;
        std::istringstream in(readFile(iniPath()));
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '[') out.push_back(line.substr(1, line.find(']') - 1));
        return out;
    }
};

// The count is the number of rows already present, so the caption shows count + 1. The zero is a
// fixed prefix and not padding to a width: 9 gives "010" and 99 gives "0100".
TEST(PlayListCaptions, NumberedFromTheCountWithALeadingZero) {
    struct {
        int count;
        const char* path;
        const char* caption;
    } cases[] = {
        {0, "/m/song.mp3", "01. song.mp3"},     {9, "/m/song.mp3", "010. song.mp3"},
        {99, "/m/song.mp3", "0100. song.mp3"},  {1233, "song.mp3", "01234. song.mp3"},
        {4, "/m/a b/трек.wav", "05. трек.wav"},
    };
    for (auto& c : cases)
        EXPECT_EQ(NumberedCaption(c.count, c.path), c.caption) << c.count;
    EXPECT_EQ(TrackFileName("/m/a b/трек.wav"), "трек.wav");
    EXPECT_EQ(TrackFileName("song.mp3"), "song.mp3");
}

// The counter is not live: only the listed moments refresh it.
TEST_F(PlayListWindowTest, CounterRefreshesOnlyAtItsMoments) {
    // The action receives the fixture as a parameter because the lambdas capture nothing; the
    // table can then be built once and run against a fresh list per case.
    struct Case {
        const char* moment;
        std::function<void(PlayListWindowTest&)> act;
        const char* counter;
        int selectedAfter;
    };
    const Case cases[] = {
        {"shown", [](auto&) { PlayList->Show(); }, "2/3", 1},
        {"shown, nothing selected",
         [](auto&) {
             PlayList->ListView1.SetItemIndex(-1);
             PlayList->Show();
         },
         "0/3", -1},
        {"shown, empty list",
         [](auto&) {
             PlayList->ListView1.Items.Clear();
             PlayList->Show();
         },
         "0/0", -1},
        {"click", [](auto&) { PlayList->ListView1.UserClick(); }, "2/3", 1},
        {"right press on a row",
         [](auto&) { PlayList->ListView1.UserMouseDown(TMouseButton::Right, {}, 5, rowY(2)); },
         "3/3", 2},
        // The injected left click lands on no item and clears the selection.
        {"right press below the rows",
         [](auto&) { PlayList->ListView1.UserMouseDown(TMouseButton::Right, {}, 5, kBelowRows); },
         "0/3", -1},
        {"play starts", [](auto&) { Plor->BPlay.Click(); }, "2/3", 1},
        {"hidden",
         [](auto&) {
             // Showing refreshes the counter, so the marker is put back before hiding; otherwise
             // the case would see the refresh of Show() and not the effect of Hide().
             PlayList->Show();
             PlayList->NumTrack.SetCaption("old");
             PlayList->Hide();
         },
         "old", 1},
        {"left press (a drag may follow)",
         [](auto&) { PlayList->ListView1.UserMouseDown(TMouseButton::Left, {}, 5, rowY(2)); },
         "old", 2},
        {"keyboard navigation",
         [](auto&) {
             ASSERT_TRUE(PlayList->ListView1.UserKeyDown(vk::Down, {}));
             PlayList->ListView1.UserSelect(2);
         },
         "old", 2},
        {"drag and drop move",
         [](auto&) {
             // The press selects row 0 and is covered by a case of its own, so the marker is
             // renewed after it and what remains is the effect of the move and the drop. Index 0
             // is expected to stay selected afterwards.
             auto& l = PlayList->ListView1;
             l.UserMouseDown(TMouseButton::Left, {}, 5, rowY(0));
             PlayList->NumTrack.SetCaption("old");
             l.UserDragMove(5, rowY(2));
             l.UserDrop(5, rowY(2));
         },
         "old", 0},
        {"play resumes a paused track",
         [](auto&) {
             // The first play does refresh the counter. The marker is renewed while paused, so
             // this case sees the resume alone.
             Plor->BPlay.Click();
             Plor->BPause.Click();
             PlayList->NumTrack.SetCaption("old");
             Plor->BPlay.Click();
         },
         "old", 1},
        {"play with a failing condition",
         [](auto&) {
             // The first sub-item holds the track's path. Deleting that file makes the play
             // attempt fail, and a failed attempt may not touch the counter.
             fs::remove(PlayList->ListView1.Selected()->SubItems[0]);
             Plor->BPlay.Click();
         },
         "old", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        freshList();
        c.act(*this);
        EXPECT_EQ(counter(), c.counter);
        EXPECT_EQ(selected(), c.selectedAfter);
    }
}

TEST_F(PlayListWindowTest, RightClickedRowIsTheOneTheMenuActsOn) {
    const auto p = freshList();
    PlayList->ListView1.UserMouseDown(TMouseButton::Right, {}, 5, rowY(2));
    // The right press has moved the selection from row 1 to row 2, so the menu must play the third
    // path and show its numbered caption.
    PlayList->C1->Click();
    EXPECT_EQ(fake.media.openFile(), p[2]);
    EXPECT_EQ(Plor->TrackName.Caption(), "03. c.mp3");

    // Below the rows nothing is selected, so "Воспроизвести" does nothing.
    fake.media.log.clear();
    PlayList->ListView1.UserMouseDown(TMouseButton::Right, {}, 5, kBelowRows);
    PlayList->C1->Click();
    EXPECT_TRUE(fake.media.log.empty());
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(PlayListWindowTest, LeftAndRightNeverReachTheList) {
    struct {
        int key;
        bool reachesList;
    } cases[] = {{vk::Left, false}, {vk::Right, false}, {vk::Up, true}, {vk::Down, true}};
    // UserKeyDown reports whether the key got through to the list. Up and Down are in the table to
    // show that navigation still works while the horizontal keys are held back.
    for (auto& c : cases)
        EXPECT_EQ(PlayList->ListView1.UserKeyDown(c.key, {}), c.reachesList) << c.key;
}

// Every way of hiding the window ends with its five values written; a hide
// writes the selection first and then closes, a close writes all and hides.
TEST_F(PlayListWindowTest, EveryWayOfHidingWritesTheSettings) {
    // A close runs OnClose, which writes "PlayList" first and hides; that hide runs OnHide, which
    // closes once more, hence two closes. Starting with a hide, "ListView1" is written first and
    // one close follows. Either way there is a single hide.
    struct Case {
        const char* way;
        void (*act)();
        int closes;
        const char* firstSection;
    };
    const Case cases[] = {
        {"close button", [] { PlayList->BExit.Click(); }, 2, "PlayList"},
        {"window system", [] { PlayList->UserClose(); }, 2, "PlayList"},
        {"Закрыть список", [] { PlayList->C10->Click(); }, 1, "ListView1"},
        {"play-list command", [] { Plor->BPlayList.Click(); }, 1, "ListView1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        freshList();
        PlayList->Show();
        // Starting without a file makes the section order below come from this pass alone, not
        // from values already present.
        fs::remove(iniPath());
        // Values are chosen to be recognisable when read back: 77 is the left edge and 88 the top,
        // so swapping the two would be noticed.
        PlayList->SetBounds(77, 88, 290, 222);
        PlayList->CC3->SetImageIndex(43);
        PlayList->BExit.SetShowHint(false);
        PlayList->ListView1.SetItemIndex(2);
        int closes = 0, hides = 0;
        // The real handlers are kept and called from counting wrappers, so the calls are counted
        // without changing what they do.
        auto onClose = PlayList->OnClose;
        auto onHide = PlayList->OnHide;
        PlayList->OnClose = [&](TCloseAction& a) {
            ++closes;
            onClose(a);
        };
        PlayList->OnHide = [&] {
            ++hides;
            onHide();
        };
        c.act();
        EXPECT_FALSE(PlayList->Visible());
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(hides, 1);
        // Asserted before front() is called, which is undefined on an empty vector.
        ASSERT_FALSE(sections().empty());
        EXPECT_EQ(sections().front(), c.firstSection);
        TIniFile ini(zelk::test::HostFiles(), iniPath());
        EXPECT_EQ(ini.ReadString("PlayList", "Top", ""), "88");
        EXPECT_EQ(ini.ReadString("PlayList", "Left", ""), "77");
        EXPECT_EQ(ini.ReadString("CC3", "ImageIndex", ""), "43");
        EXPECT_EQ(ini.ReadString("BExit", "ShowHint", ""), "0");
        EXPECT_EQ(ini.ReadString("ListView1", "ItemIndex", ""), "2");
        // The wrappers refer to counters local to this pass, so the original handlers must be back
        // before those go out of scope.
        PlayList->OnClose = onClose;
        PlayList->OnHide = onHide;
    }
}

// The image strip starts a move for a left press while AttachPL is off, and otherwise not. The
// attach button is clicked in all three cases and must give the same bounds whatever the option
// says.
TEST_F(PlayListWindowTest, AttachButtonAlwaysAttachesTheStripOnlyMovesWhenDetached) {
    struct {
        bool attachPL;
        TMouseButton button;
        int moves;
    } cases[] = {
        {false, TMouseButton::Left, 1},
        {true, TMouseButton::Left, 0},
        {false, TMouseButton::Right, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.attachPL);
        Options->AttachPL.SetChecked(c.attachPL);
        int moves = 0;
        PlayList->StartMoveHook = [&] { ++moves; };
        PlayList->Image5.UserMouseDown(c.button, {}, 10, 5);
        EXPECT_EQ(moves, c.moves);

        Plor->SetBounds(321, 123, 290, 95);
        PlayList->SetBounds(5, 6, 290, 222);
        // The window goes directly under the main one: left 321 is taken over, and top is 123 + 95
        // = 218. It keeps its own height of 222.
        PlayList->RzShapeButton1.Click();
        EXPECT_EQ(PlayList->Left(), 321);
        EXPECT_EQ(PlayList->Top(), 218);
        EXPECT_EQ(PlayList->Width(), 290);
        EXPECT_EQ(PlayList->Height(), 222);
    }
}

} // namespace zelk::test
