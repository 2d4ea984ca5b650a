/*
 * Checks the track properties dialog, InfoTrack, and the about box, Info, as the player's and the
 * playlist's menus and buttons open them. A test adds rows, selects one and clicks; the dialog
 * takes name, folder and type from the row and the duration from a media device. Two fake devices
 * keep separate logs: fake.infoMedia belongs to the dialog and fake.media to the player, so a test
 * can tell which one was asked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/Unit4.h"
#include "shell/Unit5.h"
#include "unit/playback_fixture.h"

namespace zelk::test {

using Mode = platform::MediaMode;

class TrackInfoTest : public PlaybackFixture {
protected:
    // A row whose path need not exist: only the dialog's device knows it.
    void pathRow(const std::string& path, std::int64_t lengthMs) {
        fake.infoMedia.addFile(path, lengthMs);
        addItem(path);
    }
    void showRow(int i) {
        select(i);
        // Runs through dispatch because reading the length can fail, and the tests expect that
        // failure as a message box.
        dispatch([] { Plor->A5->Click(); });
    }
    int infoOpens() const {
        int n = 0;
        // Counts from the start of the test, over all rows shown. rfind with position 0 can match
        // only at the beginning, which makes it a prefix check.
        for (const auto& entry : fake.infoMedia.log)
            if (entry.rfind("open ", 0) == 0) ++n;
        return n;
    }
};

TEST_F(TrackInfoTest, DesignOfBothWindows) {
    EXPECT_EQ(InfoTrack->Caption(), "Свойства");
    EXPECT_FALSE(InfoTrack->Frameless());
    EXPECT_EQ(InfoTrack->FormStyle(), TFormStyle::StayOnTop);
    EXPECT_EQ(InfoTrack->Left(), 290);
    EXPECT_EQ(InfoTrack->Top(), 112);
    EXPECT_EQ(InfoTrack->Width(), 414);
    EXPECT_EQ(InfoTrack->Height(), 273);
    EXPECT_TRUE(InfoTrack->Memo1.ReadOnly());
    EXPECT_TRUE(InfoTrack->Memo2.WordWrap());
    EXPECT_EQ(InfoTrack->Label5.Caption(), "00:00:00");

    EXPECT_TRUE(Info->Frameless());
    EXPECT_EQ(Info->FormStyle(), TFormStyle::StayOnTop);
    EXPECT_TRUE(Info->CenterOnShow);
    EXPECT_EQ(Info->Width(), 320);
    EXPECT_EQ(Info->Height(), 240);
    // Only the beginning of the text is compared: rfind from position 0 returns 0 when the caption
    // starts with these words, whatever follows them.
    EXPECT_EQ(
        Info->InfoText.Caption().rfind("Имя продукта: media player \"Zelk music\".  Версия 3.0\n"
                                       "Производство: ",
                                       0),
        0u);
    EXPECT_EQ(Info->InfoText.Font().color, clWhite);
}

TEST_F(TrackInfoTest, NothingSelectedIsReportedAndTheDialogStaysAsItWas) {
    for (bool emptyList : {true, false}) {
        SCOPED_TRACE(emptyList);
        if (!emptyList) row("a.mp3");
        select(-1);
        // Drops the message of the round before, since the check below wants exactly one.
        fake.dialogs.messages.clear();
        Plor->A5->Click();
        EXPECT_EQ(messages(), std::vector<std::string>{"Список пуст или трек не выбран"});
        EXPECT_FALSE(InfoTrack->Visible());
        // Still empty, so the check for a selection comes before any field is filled.
        EXPECT_EQ(InfoTrack->Memo1.Text(), "");
    }
}

TEST_F(TrackInfoTest, NameFolderTypeAndDurationOfTheSelectedTrack) {
    struct {
        const char* path;
        // Durations are cut to whole seconds, not rounded: 185900 ms is 185 s, shown as 00:03:05,
        // and 59999 ms stays at 59. Hours wrap after a day, so 25 h 1 min 1 s shows as 01:01:01.
        std::int64_t lengthMs;
        const char* folder;
        // The part from the last dot of the file name, dot included. A dot in a folder name does
        // not count, so /music/a.b/song has no type.
        const char* type;
        const char* duration;
    } cases[] = {
        {"/music/song.mp3", 185900, "/music/", ".mp3", "00:03:05"},
        {"/music/song", 1000, "/music/", "", "00:00:01"},
        {"/music/a.b/song", 1000, "/music/a.b/", "", "00:00:01"},
        // A colon separates no folders here.
        {"/music/c:d/e:f.wav", 59999, "/music/c:d/", ".wav", "00:00:59"},
        {"/music/long.tar.wma", 90061000, "/music/", ".wma", "01:01:01"}, // 25 h 1 min 1 s
        {"relative.mp3", 3600000, "", ".mp3", "01:00:00"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        pathRow(c.path, c.lengthMs);
        // Each round appends one row, so i is the index of the row just added, and i - 1 after
        // this line.
        showRow(i++);
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(InfoTrack->Visible());
        EXPECT_EQ(InfoTrack->Memo1.Text(), PlayList->ListView1.Items[i - 1].Caption);
        EXPECT_EQ(InfoTrack->Memo2.Text(), c.folder);
        EXPECT_EQ(InfoTrack->Memo3.Text(), c.type);
        EXPECT_EQ(InfoTrack->Label5.Caption(), c.duration);
        // The dialog's device holds the file only while it reads the length.
        EXPECT_EQ(fake.infoMedia.openFile(), "");
    }
    // One open for each row shown: the length is read once, in a single opening.
    EXPECT_EQ(infoOpens(), static_cast<int>(std::size(cases)));
    // Nothing of it reached the player's own device.
    EXPECT_TRUE(fake.media.log.empty());
}

TEST_F(TrackInfoTest, TheTrackInThePlayerIsNotOpenedAgain) {
    row("a.mp3", 185900);
    row("b.mp3", 1000);
    select(0);
    Plor->BPlay.Click();
    // The order matters, since each state is reached from the one before by a click on the
    // player's own button.
    for (Mode mode : {Mode::Playing, Mode::Paused, Mode::Stopped}) {
        SCOPED_TRACE(static_cast<int>(mode));
        if (mode == Mode::Paused) Plor->BPause.Click();
        if (mode == Mode::Stopped) Plor->BStop.Click();
        ASSERT_EQ(fake.media.mode(), mode);
        showRow(0);
        EXPECT_EQ(InfoTrack->Label5.Caption(), "00:03:05");
        EXPECT_EQ(infoOpens(), 0);
        EXPECT_EQ(fake.media.mode(), mode);
    }
    EXPECT_EQ(fake.media.log.front(), "open " + PlayList->ListView1.Items[0].SubItems[0]);
    // The first entry is the opening of the track by the player. Finding it once means the dialog
    // did not reopen the file there either.
    EXPECT_EQ(std::count(fake.media.log.begin(), fake.media.log.end(), fake.media.log.front()), 1);
}

TEST_F(TrackInfoTest, UnreadableLengthKeepsTheLastDurationAndRefillsTheRest) {
    pathRow("/music/good.mp3", 185900);
    addItem("/gone/missing.wav"); // not openable
    showRow(0);
    ASSERT_EQ(InfoTrack->Label5.Caption(), "00:03:05");

    // Name, folder and type come from the row and change although the length cannot be read. The
    // label keeps 00:03:05 from row 0.
    showRow(1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(fake.dialogs.messages[0].caption, "Zelk music");
    EXPECT_TRUE(InfoTrack->Visible());
    EXPECT_EQ(InfoTrack->Memo1.Text(), PlayList->ListView1.Items[1].Caption);
    EXPECT_EQ(InfoTrack->Memo2.Text(), "/gone/");
    EXPECT_EQ(InfoTrack->Memo3.Text(), ".wav");
    EXPECT_EQ(InfoTrack->Label5.Caption(), "00:03:05");
    EXPECT_EQ(fake.infoMedia.openFile(), "");

    // The player's own file whose opening failed: its device has nothing open.
    Plor->Media.FileName = "/gone/missing.wav";
    fake.dialogs.messages.clear();
    // The row's path now equals the player's file name, so the dialog asks the player's device
    // instead of its own and gets that device's error.
    showRow(1);
    EXPECT_EQ(messages(), std::vector<std::string>{"Устройство воспроизведения не открыто"});
    EXPECT_EQ(InfoTrack->Label5.Caption(), "00:03:05");
}

TEST_F(TrackInfoTest, EveryEntryShowsTheSameDialogAndTheAboutBoxComesAndGoes) {
    pathRow("/music/a.mp3", 1000);
    pathRow("/music/b.mp3", 2000);
    const std::function<void()> entries[] = {[] { Plor->A5->Click(); }, [] { Plor->B4->Click(); },
                                             [] { PlayList->C7->Click(); }};
    int i = 0;
    for (const auto& entry : entries) {
        // Rows 0, 1, 0 in turn while the dialog stays open, so each entry has to refill it; a
        // stale name would fail the check.
        select(i % 2);
        entry();
        EXPECT_EQ(InfoTrack->Memo1.Text(), PlayList->ListView1.Items[i % 2].Caption);
        ++i;
    }
    InfoTrack->Button1.Click();
    EXPECT_FALSE(InfoTrack->Visible());

    const std::function<void()> about[] = {[] { Plor->A7->Click(); }, [] { Plor->B2->Click(); },
                                           [] { PlayList->C9->Click(); }};
    const std::function<void()> away[] = {[] { Info->Fon.UserClick(); },
                                          [] { Info->InfoText.UserClick(); },
                                          [] { Plor->HideExecute(); }};
    // Pairs each way of opening with one way of closing by position, not every combination.
    for (int k = 0; k < 3; ++k) {
        about[k]();
        EXPECT_TRUE(Info->Visible());
        away[k]();
        EXPECT_FALSE(Info->Visible());
    }
}

} // namespace zelk::test
