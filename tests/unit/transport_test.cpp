/*
 * Drives the player through its buttons, menu items, keys and commands and checks what comes out:
 * the fake device's call log, mode and position, the message boxes, and the captions, images and
 * hint. Tests move time by advancing the fake loop, which lets a track end at an exact
 * millisecond. Device, selection, options and window carry over from one row of a table to the
 * next, so the loops clear the log, stop the player or reset images wherever a leftover would
 * change the next result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/PlayerCommands.h"
#include "options/GlobalKeys.h"
#include "playback/PlayConditions.h"
#include "unit/playback_fixture.h"

namespace zelk::test {

namespace {
// One text covers both an empty list and a list with nothing selected.
const std::string NoTrack = "Не выбран трек, или список пуст";
const std::string Unsupported = "Данный формат, не поддерживается";
const std::string Missing = "Запрашиваемый трек, отсутствует на компьютере";
const std::string PlayerName = "Zelk music player ver. 3.0";
const std::string TrayPlaying = "Zelk music player ver. 3.0: Воспроизведение";
const std::string TrayPaused = "Zelk music player ver. 3.0: Пауза";
// These captions name what a click will do, not the present state: a playing or stopped player
// shows Pause, a paused one Resume.
const std::string Pause = "Пауза";
const std::string Resume = "Воспроизвести";
using Mode = platform::MediaMode;
} // namespace

// The using declarations make these members public here. The lambdas in the tables get a plain
// TransportTest&, through which a test class derived from it could not reach protected members.
class TransportTest : public PlaybackFixture {
public:
    // For the steps of the tables below.
    using PlaybackFixture::dispatch;
    using PlaybackFixture::select;
    using PlayerFixture::fake;
};

// ---- Play: the three conditions and their messages ----

TEST(PlayConditions, ExtensionIsASubstringOfTheSupportedList) {
    // The extension from the last dot on is searched for in the supported list, with case kept:
    // ".mp" passes as a part of ".mp3", while ".MP3" does not. A name without a dot is refused,
    // although an empty string would be found in any list.
    struct {
        const char* path;
        bool supported;
    } cases[] = {
        {"/m/a.mp3", true},      {"/m/a.wma", true},     {"/m/a.wav", true},
        {"/m/a.MP3", false},     {"/m/a.mp", true},      {"/m/a.wa", true},
        {"/m/a.ogg", false},     {"/m/song", false},     {"/m/dir.mp3/song", false},
        {"/m/a.mp3.ogg", false}, {"/m/a.ogg.mp3", true}, {"", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(SupportedTrackFormat(c.path), c.supported) << c.path;
    // A dot in a folder name does not start an extension, and of several dots in the file name the
    // last one counts.
    EXPECT_EQ(TrackExtension("/a.b/song"), "");
    EXPECT_EQ(TrackExtension("/a/song.tar.mp3"), ".mp3");
}

// What the test prepares: no row at all, a row that is not selected, a selected row with its file,
// one whose file was never created, or one whose path is a folder.
enum class Row { None, Unselected, Exists, Missing, Folder };

struct PlayCase {
    const char* name;
    Row row;
    const char* file;
    // The exact boxes in the order they appear; an empty list means that none may open.
    std::vector<std::string> messages;
    bool plays;
};

class PlayConditionsTest : public PlaybackFixture,
                           public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayConditionsTest, MessagesInOrderAndPlaysOnlyWhenAllHold) {
    const PlayCase& c = GetParam();
    if (c.row != Row::None) {
        // Only Exists goes through track, with a length of 5000; the other kinds just get a path
        // in the test folder.
        std::string path = c.row == Row::Exists ? track(c.file, 5000) : dir.file(c.file);
        // The file is there, so the lack of a selection is the one condition that fails.
        if (c.row == Row::Unselected) writeFile(path, "audio");
        // The path exists but is no regular file, and Play must report it just like an absent one.
        if (c.row == Row::Folder) std::filesystem::create_directory(path);
        addItem(path);
        if (c.row != Row::Unselected) select(0);
    }
    Plor->BPlay.Click();
    EXPECT_EQ(messages(), c.messages);
    for (auto& m : fake.dialogs.messages)
        EXPECT_EQ(m.caption, "Zelk music");
    EXPECT_EQ(fake.media.mode() == Mode::Playing, c.plays);
    if (!c.plays) {
        // The conditions come before the device: when one fails, not a single device call is made,
        // and title and timer stay as they were at the start.
        EXPECT_TRUE(fake.media.log.empty());
        EXPECT_EQ(Plor->TrackName.Caption(), PlayerName);
        EXPECT_FALSE(Plor->Timer1.Enabled());
    }
}

// MissingOgg shows that a bad format does not end the checks: the box about the absent file
// follows it. Without a selected row there is no path to check, so NoTrack stands alone. The names
// become parts of test names, so googletest allows only letters, digits and underscores in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayConditionsTest,
    ::testing::Values(PlayCase{"EmptyList", Row::None, "", {NoTrack}, false},
                      PlayCase{"NoSelection", Row::Unselected, "a.mp3", {NoTrack}, false},
                      PlayCase{"UpperCaseMp3", Row::Exists, "a.MP3", {Unsupported}, false},
                      PlayCase{"NoDot", Row::Exists, "song", {Unsupported}, false},
                      PlayCase{"MissingOgg", Row::Missing, "a.ogg", {Unsupported, Missing}, false},
                      PlayCase{"MissingMp3", Row::Missing, "a.mp3", {Missing}, false},
                      PlayCase{"FolderNamedMp3", Row::Folder, "d.mp3", {Missing}, false},
                      PlayCase{"PartialExtension", Row::Exists, "a.mp", {}, true},
                      PlayCase{"Wav", Row::Exists, "a.wav", {}, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TransportTest, FailingConditionLeavesTheCurrentTrackPlaying) {
    std::string a = row("a.wav");
    row("b.MP3");
    select(0);
    Plor->BPlay.Click();
    select(1);
    // The upper-case extension of the second row fails before anything is opened, so neither the
    // device nor the title leaves the first track.
    Plor->BPlay.Click();
    EXPECT_EQ(messages(), std::vector<std::string>{Unsupported});
    EXPECT_EQ(fake.media.openFile(), a);
    EXPECT_EQ(fake.media.mode(), Mode::Playing);
    EXPECT_EQ(Plor->TrackName.Caption(), "01. a.wav");
}

TEST_F(TransportTest, PlayOpensTheRowAndEntersThePlayingSet) {
    std::string third;
    for (int i = 0; i < 12; ++i) {
        // Different lengths show which row was opened: row 2 lasts 1000 * 3 = 3000, the maximum
        // expected of the position bar. Twelve rows also show that the title pads its number to
        // "03." while the counter reads "3/12".
        std::string p = row("t" + std::to_string(i) + ".mp3", 1000 * (i + 1));
        if (i == 2) third = p;
    }
    select(2);
    Plor->BPlay.Click();
    EXPECT_EQ(fake.media.log, (std::vector<std::string>{"open " + third, "play"}));
    EXPECT_EQ(fake.media.mode(), Mode::Playing);
    expectPlayingSet(true);
    EXPECT_EQ(Plor->TrackPos.MaxValue(), 3000);
    EXPECT_EQ(Plor->TrackPos.Progress(), 0);
    expectPauseItems(Pause, 7, 8); // the images stay as designed
    EXPECT_EQ(Plor->TrackName.Caption(), "03. t2.mp3");
    EXPECT_EQ(PlayList->NumTrack.Caption(), "3/12");
    EXPECT_EQ(Plor->Tray.Hint(), TrayPlaying);
    EXPECT_TRUE(messages().empty());
}

TEST_F(TransportTest, PlayWhilePlayingRestartsTheSelectedRow) {
    std::string a = row("a.wav");
    select(0);
    Plor->BPlay.Click();
    fake.loop.advance(5000);
    Plor->BPlay.Click();
    EXPECT_EQ(fake.media.openFile(), a);
    // 5000 had been played, so 0 proves that the file was opened again and not just left running.
    EXPECT_EQ(fake.media.position(), 0);
}

TEST_F(TransportTest, StopEntersTheStoppedSetAndResetsTheDisplay) {
    std::string a = row("a.wav");
    select(0);
    Plor->BPlay.Click();
    Plor->PlayExecute(); // paused, images 7
    fake.loop.advance(1500);
    Plor->BStop.Click();
    EXPECT_EQ(fake.media.mode(), Mode::Stopped);
    EXPECT_EQ(fake.media.openFile(), a); // the file stays open
    expectPlayingSet(false);
    EXPECT_EQ(Plor->TrackPos.Progress(), 0);
    // Stop puts both images at 8, whatever the pause command before it had set.
    expectPauseItems(Pause, 8, 8);
    EXPECT_EQ(Plor->TrackName.Caption(), PlayerName);
    EXPECT_EQ(Plor->Tray.Hint(), PlayerName);
    EXPECT_EQ(Plor->TrackTime.Caption(), "00:00:00");
    EXPECT_TRUE(messages().empty());
}

// ---- The transitions of the playback states ----

struct Transition {
    const char* event;
    // A plain function pointer, so the lambdas cannot capture and get the test as an argument
    // instead.
    void (*act)(TransportTest&);
    Mode mode;
    bool playingSet;
    const char* pauseCaption;
    // Whether the position stands at 5000, the length of the track. The device mode is Stopped
    // both at the end and after Stop, so this and playingSet tell the two apart.
    bool atEnd = false;
};

TEST_F(TransportTest, TransitionsBetweenPlaybackStates) {
    row("a.wav", 5000);
    select(0);
    Options->Radio.SetItemIndex(-1); // no policy: the end stays the end
    // One continuous walk: each step starts in the state the one before it left, so a step cannot
    // be moved, added or removed without checking those after it.
    const Transition walk[] = {
        {"Play from Initial", [](TransportTest&) { Plor->BPlay.Click(); }, Mode::Playing, true,
         "Пауза"},
        {"Pause button", [](TransportTest&) { Plor->BPause.Click(); }, Mode::Paused, true,
         "Воспроизвести"},
        {"Play while paused", [](TransportTest&) { Plor->BPlay.Click(); }, Mode::Playing, true,
         "Пауза"},
        {"Pause menu", [](TransportTest&) { Plor->AA1->Click(); }, Mode::Paused, true,
         "Воспроизвести"},
        {"Pause menu again", [](TransportTest&) { Plor->BB15->Click(); }, Mode::Playing, true,
         "Пауза"},
        {"Stop while playing", [](TransportTest&) { Plor->BStop.Click(); }, Mode::Stopped, false,
         "Пауза"},
        {"Play from Stopped", [](TransportTest&) { Plor->BPlay.Click(); }, Mode::Playing, true,
         "Пауза"},
        {"Position reaches length", [](TransportTest& t) { t.fake.loop.advance(6000); },
         Mode::Stopped, true, "Пауза", true},
        {"Play at end", [](TransportTest&) { Plor->BPlay.Click(); }, Mode::Playing, true, "Пауза"},
        {"Pause button", [](TransportTest&) { Plor->BPauseClick(); }, Mode::Paused, true,
         "Воспроизвести"},
        {"Stop while paused", [](TransportTest&) { Plor->AA4->Click(); }, Mode::Stopped, false,
         "Пауза"},
        {"Stop while stopped", [](TransportTest&) { Plor->BStop.Click(); }, Mode::Stopped, false,
         "Пауза"},
    };
    for (const Transition& t : walk) {
        SCOPED_TRACE(t.event);
        t.act(*this);
        EXPECT_EQ(fake.media.mode(), t.mode);
        expectPlayingSet(t.playingSet);
        EXPECT_EQ(Plor->AA1->Caption(), t.pauseCaption);
        EXPECT_EQ(fake.media.position() == 5000, t.atEnd);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(TransportTest, StopAndRestartListWithoutAnOpenFileReportTheDevice) {
    // Clicks that should end in a reported failure go through dispatch; the others are made
    // directly.
    dispatch([] { Plor->BStop.Click(); });
    EXPECT_EQ(messages(), std::vector<std::string>{"Устройство воспроизведения не открыто"});
    EXPECT_TRUE(Plor->BPause.Enabled()); // Stop ended at the device step
    EXPECT_EQ(Plor->TrackName.Caption(), PlayerName);

    row("a.wav");
    // Restarting the list begins with a stop, which fails here as no file is open. The command
    // ends there, before it selects row 0 or opens anything.
    dispatch([] { Plor->AA6->Click(); });
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(selected(), -1);
    EXPECT_TRUE(fake.media.log.empty());

    // The pause commands and restart track look at the mode first.
    Plor->BPause.Click();
    Plor->AA1->Click();
    Plor->AA5->Click();
    EXPECT_EQ(messages().size(), 2u);
}

// ---- Pause variants ----

struct PauseCase {
    const char* name;
    // Whether the track is paused with the button before the command runs, so that the command
    // resumes instead of pausing.
    bool fromPaused;
    void (*act)();
    Mode mode;
    std::string caption;
    int aa1Image;
    int bb15Image;
    std::string hint;
    // The single call expected in the log. "pause" works in both directions; only the menu item
    // that resumes sends "play".
    const char* deviceCall;
};

TEST_F(TransportTest, PauseVariantsSetCaptionsImagesAndHint) {
    // The button and Play change captions and hint but leave the images at 7 and 8. The menu items
    // also set both images: 7 when they pause, 8 when they resume.
    const PauseCase cases[] = {
        {"button pauses", false, [] { Plor->BPause.Click(); }, Mode::Paused, Resume, 7, 8,
         TrayPaused, "pause"},
        {"button resumes", true, [] { Plor->BPause.Click(); }, Mode::Playing, Pause, 7, 8,
         TrayPlaying, "pause"},
        {"menu pauses", false, [] { Plor->AA1->Click(); }, Mode::Paused, Resume, 7, 7, TrayPaused,
         "pause"},
        {"tray menu resumes", true, [] { Plor->BB15->Click(); }, Mode::Playing, Pause, 8, 8,
         TrayPlaying, "play"},
        {"play resumes", true, [] { Plor->BPlay.Click(); }, Mode::Playing, Pause, 7, 8, TrayPlaying,
         "pause"},
    };
    std::string a = row("a.wav");
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        select(0);
        Plor->BPlayClick();
        if (c.fromPaused) Plor->BPauseClick(); // leaves the images alone
        // Drops the calls of the preparation, so the log holds only what the command under test
        // did.
        fake.media.log.clear();
        c.act();
        EXPECT_EQ(fake.media.mode(), c.mode);
        EXPECT_EQ(fake.media.log, std::vector<std::string>{c.deviceCall});
        expectPauseItems(c.caption, c.aa1Image, c.bb15Image);
        EXPECT_EQ(Plor->Tray.Hint(), c.hint);
        Plor->StopExecute(); // back to the design images
        // Stop leaves both images at 8, but the rows expect to start from 7 and 8.
        Plor->AA1->SetImageIndex(7);
    }
}

TEST_F(TransportTest, PauseCommandsDoNothingWhileStopped) {
    row("a.wav");
    select(0);
    Plor->BPlay.Click();
    // After Stop the file is still open, so the commands must go by the mode and not by whether a
    // file is there.
    Plor->BStop.Click();
    fake.media.log.clear();
    Plor->BPauseClick();
    Plor->PlayExecute();
    EXPECT_TRUE(fake.media.log.empty());
    expectPauseItems(Pause, 8, 8);
    EXPECT_EQ(Plor->Tray.Hint(), PlayerName);
}

TEST_F(TransportTest, PlayWhilePausedResumesAndStillReportsAMissingSelection) {
    std::string a = row("a.wav");
    row("b.wav");
    select(0);
    Plor->BPlay.Click();
    Plor->BPause.Click();
    // The paused track needs no selection to resume, yet Play checks the selection all the same:
    // the music goes on and the NoTrack box appears.
    select(-1);
    Plor->BPlay.Click();
    EXPECT_EQ(fake.media.mode(), Mode::Playing);
    EXPECT_EQ(fake.media.openFile(), a);
    EXPECT_EQ(messages(), std::vector<std::string>{NoTrack});

    Plor->BPause.Click();
    select(1); // not opened: the paused track resumes
    Plor->BPlay.Click();
    EXPECT_EQ(fake.media.openFile(), a);
    EXPECT_EQ(Plor->TrackName.Caption(), "01. a.wav");
}

// Every caller of the play/pause rule toggles the device alike: the same call,
// captions and hint as the pause button, the images left alone.
TEST_F(TransportTest, EveryPlayPauseCallerTogglesAlike) {
    // std::function rather than a function pointer, because the media key lambda captures the
    // test.
    const std::pair<const char*, std::function<void()>> callers[] = {
        {"command", [] { Player().PlayPause(PlayPauseExtra::None); }},
        {"window key",
         [] {
             int key = 32;
             Plor->UserKeyDown(key, 0);
             Plor->UserKeyUp(key, 0);
         }},
        {"tray double click",
         [] {
             Options->TrayClick.SetItemIndex(2);
             Plor->Tray.UserDblClick();
         }},
        {"media key", [this] { fake.hotKeys.deliver(hotkey::MediaPlayPause); }},
    };
    row("a.wav");
    for (const auto& [name, act] : callers) {
        SCOPED_TRACE(name);
        select(0);
        Plor->BPlayClick();
        // The second round starts from what the first one left, so each caller is tried from
        // Playing and then from Paused.
        for (bool pausing : {true, false}) {
            fake.media.log.clear();
            act();
            EXPECT_EQ(fake.media.mode(), pausing ? Mode::Paused : Mode::Playing);
            // The same call both ways: resuming here goes through the toggle and not through
            // "play".
            EXPECT_EQ(fake.media.log, std::vector<std::string>{"pause"});
            expectPauseItems(pausing ? Resume : Pause, 7, 8);
            EXPECT_EQ(Plor->Tray.Hint(), pausing ? TrayPaused : TrayPlaying);
        }
        Plor->StopExecute();
        Plor->AA1->SetImageIndex(7);
    }
}

// The one-way commands the desktop's media controls use.
TEST_F(TransportTest, ResumeOrStartAndPauseIfPlayingActOnlyWhereTheyApply) {
    struct Case {
        const char* name;
        Mode before;
        // A member pointer, so one loop can run both commands on the player.
        void (PlayerCommands::*command)();
        Mode after;
    } cases[] = {
        {"start while stopped", Mode::Stopped, &PlayerCommands::ResumeOrStart, Mode::Playing},
        {"resume", Mode::Paused, &PlayerCommands::ResumeOrStart, Mode::Playing},
        {"leave playing", Mode::Playing, &PlayerCommands::ResumeOrStart, Mode::Playing},
        {"pause", Mode::Playing, &PlayerCommands::PauseIfPlaying, Mode::Paused},
        {"leave paused", Mode::Paused, &PlayerCommands::PauseIfPlaying, Mode::Paused},
        {"leave stopped", Mode::Stopped, &PlayerCommands::PauseIfPlaying, Mode::Stopped},
    };
    std::string a = row("a.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(0);
        Plor->BPlayClick();
        if (c.before == Mode::Paused) Plor->BPauseClick();
        // Stopped is reached by playing first, so a file is open and ResumeOrStart has a selected
        // row to start.
        if (c.before == Mode::Stopped) Plor->StopExecute();
        fake.media.log.clear();
        (Player().*c.command)();
        EXPECT_EQ(fake.media.mode(), c.after);
        // A command that finds its goal already reached must not touch the device: with the
        // toggle, one needless call would turn Paused into Playing or the reverse.
        if (c.before == c.after) {
            EXPECT_TRUE(fake.media.log.empty());
        }
        EXPECT_EQ(Plor->BB15->Caption(), c.after == Mode::Paused ? Resume : Pause);
        Plor->StopExecute();
    }
}

TEST_F(TransportTest, SeekToClampsToTheTrackAndNeedsOne) {
    Player().SeekTo(5000);
    EXPECT_TRUE(fake.media.log.empty()) << "no track";
    row("a.wav", 60000);
    select(0);
    Plor->BPlayClick();
    // -5 is raised to 0 and 99000 lowered to the length, 60000. The seek to the end comes last
    // because it finishes the track.
    for (auto [to, at] : {std::pair<std::int64_t, int>{40000, 40000}, {-5, 0}, {99000, 60000}}) {
        Player().SeekTo(to);
        EXPECT_EQ(Plor->TrackPos.Progress(), at) << to;
        // The fake device ends a track sent to its very end.
        if (at < 60000) {
            EXPECT_EQ(fake.media.position(), at) << to;
        }
    }
}

// ---- Next, previous, restart ----

struct NavCase {
    const char* name;
    int start; // selected and played first; -1: nothing selected, nothing played
    bool next;
    int selectedAfter;
    int opened; // row opened by the command, -1 for none
};

TEST_F(TransportTest, NextAndPreviousStopAtTheEnds) {
    // The two directions differ without a selection: Next takes row 0, Back does nothing. At the
    // ends neither wraps around, so the log stays empty.
    const NavCase cases[] = {
        {"next", 0, true, 1, 1},
        {"next at last", 2, true, 2, -1},
        {"next unselected", -1, true, 0, 0},
        {"back", 2, false, 1, 1},
        {"back at first", 0, false, 0, -1},
        {"back unselected", -1, false, -1, -1},
    };
    std::string paths[] = {row("a.wav"), row("b.wav"), row("c.wav")};
    for (const NavCase& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.start);
        if (c.start >= 0) Plor->BPlayClick();
        fake.media.log.clear();
        if (c.next)
            Plor->BNext.Click();
        else
            Plor->BBack.Click();
        EXPECT_EQ(selected(), c.selectedAfter);
        if (c.opened < 0)
            EXPECT_TRUE(fake.media.log.empty());
        else
            EXPECT_EQ(fake.media.log.front(), "open " + paths[c.opened]);
        // "next unselected" is not stopped and leaves row 0 playing; the following case selects
        // row 2 and its own Play opens that over it.
        if (c.start >= 0) Plor->StopExecute();
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(TransportTest, NextWhilePausedMovesTheSelectionAndResumes) {
    std::string a = row("a.wav");
    row("b.wav");
    select(0);
    Plor->BPlay.Click();
    Plor->BPause.Click();
    Plor->AA2->Click();
    EXPECT_EQ(selected(), 1);
    // Only the selection moves. The device resumes the file it holds, and the title goes on naming
    // that file, not the selected row.
    EXPECT_EQ(fake.media.openFile(), a);
    EXPECT_EQ(fake.media.mode(), Mode::Playing);
    EXPECT_EQ(Plor->TrackName.Caption(), "01. a.wav");
}

TEST_F(TransportTest, RestartTrackOnlyWhilePlaying) {
    row("a.wav");
    std::string b = row("b.wav");
    select(0);
    Plor->BPlay.Click();
    fake.loop.advance(5000);
    select(1); // the selection is what restarts
    Plor->AA5->Click();
    EXPECT_EQ(fake.media.openFile(), b);
    EXPECT_EQ(fake.media.position(), 0);

    Plor->BPause.Click();
    // Restart must do nothing while paused; the empty log shows that it neither opened a file nor
    // resumed.
    fake.media.log.clear();
    Plor->BB11->Click();
    EXPECT_TRUE(fake.media.log.empty());
    EXPECT_EQ(fake.media.mode(), Mode::Paused);
}

TEST_F(TransportTest, RestartListStopsAndPlaysTheFirstRow) {
    Plor->RepitListExecute(); // empty list: nothing, not even the device error
    EXPECT_TRUE(messages().empty());

    std::string a = row("a.wav");
    row("b.wav");
    select(1);
    Plor->BPlay.Click();
    fake.media.log.clear();
    Plor->BB10->Click();
    // The whole log is compared because the order counts: the running track is stopped before the
    // first row is opened.
    EXPECT_EQ(fake.media.log, (std::vector<std::string>{"stop", "open " + a, "play"}));
    EXPECT_EQ(selected(), 0);
    expectPlayingSet(true);
}

TEST_F(TransportTest, RepeatToggleSwitchesBetweenRepeatAndNothing) {
    // The toggle only asks whether the index is 2: 1 and -1 both become 2, and 2 becomes 0, so the
    // earlier choice is not remembered.
    Options->Radio.SetItemIndex(1);
    Plor->AA15->Click();
    EXPECT_EQ(Options->Radio.ItemIndex(), 2);
    EXPECT_EQ(Plor->AA15->ImageIndex(), 44);
    EXPECT_EQ(Plor->BB3->ImageIndex(), 44);
    // The play list's item has its own pair of images. 44 means repeat is on for the two player
    // items but off for this one, which shows 43 when it is on.
    EXPECT_EQ(PlayList->CC3->ImageIndex(), 43);
    Plor->BB3->Click();
    EXPECT_EQ(Options->Radio.ItemIndex(), 0); // not back to 1
    EXPECT_EQ(Plor->AA15->ImageIndex(), 63);
    EXPECT_EQ(Plor->BB3->ImageIndex(), 63);
    EXPECT_EQ(PlayList->CC3->ImageIndex(), 44);
    Options->Radio.SetItemIndex(-1);
    PlayList->CC3->Click(); // the play list's item runs the same toggle
    EXPECT_EQ(Options->Radio.ItemIndex(), 2);
    EXPECT_EQ(PlayList->CC3->ImageIndex(), 43);
}

// ---- End of track ----

TEST_F(TransportTest, EndOfTrackOpensTheNextRowQuietly) {
    row("a.wav", 2000);
    std::string b = row("b.wav", 7000);
    select(0);
    Plor->BPlay.Click();
    // Play would write its own hint. The marker survives only if the step to the next row leaves
    // the hint alone.
    Plor->Tray.SetHint("marker");
    // The track lasts 2000: at 1999 the selection must not have moved, and one millisecond later
    // it must.
    fake.loop.advance(1999);
    EXPECT_EQ(selected(), 0);
    fake.loop.advance(1);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(fake.media.openFile(), b);
    EXPECT_EQ(fake.media.mode(), Mode::Playing);
    EXPECT_EQ(Plor->TrackPos.MaxValue(), 7000);
    EXPECT_EQ(Plor->TrackName.Caption(), "02. b.wav");
    EXPECT_EQ(PlayList->NumTrack.Caption(), "2/2");
    EXPECT_EQ(Plor->Tray.Hint(), "marker");
    EXPECT_TRUE(messages().empty());
}

TEST_F(TransportTest, EndOfTrackWithTheSelectionClearedPlaysTheFirstRow) {
    std::string a = row("a.wav", 2000);
    row("b.wav", 2000);
    select(1);
    Plor->BPlay.Click();
    // The next row is counted from the selection, not from the row that was opened. From -1 that
    // gives row 0; from row 1, the last one, the end-of-list policy would have decided.
    select(-1);
    fake.loop.advance(2000);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(fake.media.openFile(), a);
}

struct PolicyCase {
    int policy;
    int selectedAfter;
    bool playing;
    bool playingSet;
    bool closed;
};

TEST_F(TransportTest, EndOfListFollowsThePolicy) {
    // Policy 0 stops on the last row, 1 stops and selects the first, 2 plays the first, -1 leaves
    // the ended track as it is, and 3 closes the player. 3 has to come last, as the other rows
    // expect Terminated to be false and nothing in the loop takes it back.
    const PolicyCase cases[] = {
        {0, 1, false, false, false}, {1, 0, false, false, false}, {2, 0, true, true, false},
        {-1, 1, false, true, false}, {3, 1, false, false, true},
    };
    std::string a = row("a.wav", 2000);
    row("b.wav", 2000);
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.policy);
        Options->Radio.SetItemIndex(c.policy);
        select(1);
        Plor->BPlayClick();
        fake.loop.advance(2000);
        EXPECT_EQ(selected(), c.selectedAfter);
        EXPECT_EQ(fake.media.mode() == Mode::Playing, c.playing);
        expectPlayingSet(c.playingSet);
        EXPECT_EQ(app->Terminated(), c.closed);
        if (c.playing) {
            EXPECT_EQ(fake.media.openFile(), a);
        }
        if (!c.playingSet) {
            EXPECT_EQ(Plor->TrackName.Caption(), PlayerName);
        }
        if (c.policy == -1) { // the test repeats, and nothing happens
            fake.loop.advance(5000);
            EXPECT_EQ(fake.media.position(), 2000);
        }
        // Repeat and no policy end with the timer still running, so the player is stopped before
        // the next row changes the policy.
        if (Plor->Timer1.Enabled()) Plor->StopExecute();
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(TransportTest, RepeatWithAnUnplayableFirstRowEndsTheListAfterOneMessage) {
    struct {
        const char* name;
        void (*spoil)(TransportTest&, const std::string& path);
        std::string message;
    } cases[] = {
        {"file gone", [](TransportTest&, const std::string& p) { std::filesystem::remove(p); },
         Missing},
        {"list cleared",
         [](TransportTest&, const std::string&) { PlayList->ListView1.Items.Clear(); }, NoTrack},
    };
    Options->Radio.SetItemIndex(2);
    // The first box is held open while the ticks would run: the step must not come back.
    int boxes = 0;
    fake.dialogs.whileOpen = [&] {
        // Only the first box moves the clock. If every box did, a step that came back would open
        // boxes inside boxes without end instead of failing the test.
        if (boxes++ == 0) fake.loop.advance(3000);
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes = 0;
        fake.dialogs.messages.clear();
        PlayList->ListView1.Items.Clear();
        std::string a = row("a.wav", 2000);
        select(0);
        Plor->BPlay.Click();
        // Spoiled only after Play has started, so the conditions hold for the first round and fail
        // when the end step wants row 0 again.
        c.spoil(*this, a);
        // Six times the length of the track, which gives an end step that repeats plenty of time
        // to show a second message.
        fake.loop.advance(12000);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        expectPlayingSet(false);
    }
}

TEST_F(TransportTest, ClosePolicyRefusedLeavesAStoppedPlayerThatAsksOnce) {
    int asked = 0;
    // The query refuses, so the player lives on. It must already be stopped by then: an end state
    // left standing would ask again on later ticks, and 10000 leaves room for many.
    Plor->OnCloseQuery = [&](bool& canClose) {
        ++asked;
        canClose = false;
    };
    Options->Radio.SetItemIndex(3);
    row("a.wav", 2000);
    select(0);
    Plor->BPlay.Click();
    fake.loop.advance(10000);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(app->Terminated());
    expectPlayingSet(false);
}

// ---- Failures and boxes while the timers run ----

TEST_F(TransportTest, BoxOpenedByPlayLetsTheEndOfTrackAdvance) {
    row("a.wav", 3000);
    row("b.MP3");
    std::string c = row("c.wav", 5000);
    select(0);
    Plor->BPlay.Click();
    select(1);
    // While the box about row 1 is open, the 3000 of the first track run out. The end step counts
    // from the selection, 1, and opens row 2; once the box closes, the refused Play must not
    // disturb that.
    fake.dialogs.whileOpen = [this] { fake.loop.advance(3000); };
    Plor->BPlay.Click();
    EXPECT_EQ(messages(), std::vector<std::string>{Unsupported});
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(fake.media.openFile(), c);
    EXPECT_EQ(Plor->TrackName.Caption(), "03. c.wav");
    EXPECT_EQ(PlayList->NumTrack.Caption(), "3/3");
}

TEST_F(TransportTest, FailedOpenWithRunningTimersIsReportedOnce) {
    struct {
        const char* name;
        void (*fail)(TransportTest&);
    } cases[] = {
        {"end of track", [](TransportTest& t) { t.fake.loop.advance(2000); }},
        {"play",
         [](TransportTest& t) {
             t.select(1);
             t.dispatch([] { Plor->BPlay.Click(); });
         }},
    };
    row("a.wav", 2000);
    std::string broken = dir.file("broken.wav");
    // The format and the existence of the file pass Play's conditions, so the failure comes from
    // the device's open.
    writeFile(broken, "not audio"); // exists, but the device cannot open it
    addItem(broken);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.dialogs.messages.clear();
        select(0);
        Plor->BPlay.Click();
        c.fail(*this);
        // Any timer left running after the failure would try again in this time and add a second
        // message.
        fake.loop.advance(10000);
        // ASSERT, because the next lines read the first message and must not run on an empty list.
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_NE(messages()[0].find("broken.wav"), std::string::npos);
        EXPECT_EQ(fake.dialogs.messages[0].caption, "Zelk music");
        EXPECT_EQ(fake.media.mode(), Mode::NotOpen);
        EXPECT_EQ(selected(), 1);
        expectPlayingSet(false);
        EXPECT_EQ(Plor->TrackName.Caption(), PlayerName);
    }
}

// ---- Stop's "config.ini" ----

TEST_F(TransportTest, StopRecordsLengthPositionAndRow) {
    Options->TrackPosStart.SetChecked(true);
    for (int i = 0; i < 5; ++i)
        row("t" + std::to_string(i) + ".mp3", i == 3 ? 215000 : 1000);
    select(3);
    Plor->BPlay.Click();
    fake.loop.advance(61000);
    Plor->BStop.Click();
    // Length, position and row, each ending in a carriage return and line feed. The row counts
    // from 0, so the fourth track is written as 3, and 61000 is exactly the time played.
    EXPECT_EQ(readFile(Plor->Paths.config), "215000\r\n61000\r\n3\r\n");
}

TEST_F(TransportTest, ConfigIniOnlyWhilePlayingOrPausedWithTheOption) {
    struct {
        const char* name;
        bool option;
        bool pause;
        bool stopFirst;
        bool written;
    } cases[] = {
        {"paused", true, true, false, true},
        {"option off", false, false, false, false},
        {"already stopped", true, false, true, false},
    };
    row("a.wav");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Plor->Paths.config);
        Options->TrackPosStart.SetChecked(c.option);
        select(0);
        Plor->BPlayClick();
        if (c.pause) Plor->BPauseClick();
        if (c.stopFirst) {
            Plor->StopExecute();
            // The first Stop writes the file, so it is removed again to show that a second Stop,
            // from the stopped state, does not.
            std::filesystem::remove(Plor->Paths.config);
        }
        Plor->StopExecute();
        EXPECT_EQ(std::filesystem::exists(Plor->Paths.config), c.written);
    }
}

TEST_F(TransportTest, UnwritableConfigIniStillStopsAndIsReportedOnce) {
    Options->TrackPosStart.SetChecked(true);
    // A folder in the place of the file makes writing fail, and the file inside it keeps a plain
    // remove from clearing the way.
    std::filesystem::create_directory(Plor->Paths.config);
    writeFile(Plor->Paths.config + "/keep", "x");
    row("a.wav");
    select(0);
    Plor->BPlay.Click();
    dispatch([] { Plor->BStop.Click(); });
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("config.ini"), std::string::npos);
    EXPECT_EQ(fake.dialogs.messages[0].caption, "Zelk music");
    // The failed write is reported but does not hold up the stop: device and window still reach
    // the stopped state.
    EXPECT_EQ(fake.media.mode(), Mode::Stopped);
    expectPlayingSet(false);
    EXPECT_EQ(readFile(Plor->Paths.config + "/keep"), "x");
}

// ---- The two small commands ----

TEST_F(TransportTest, RandomTrackClosesThePlayerAndEjectAddsTracks) {
    int adds = 0;
    // A counter takes the place of the handler, so the test sees that the eject button triggers
    // this item once and no dialog for adding files is needed.
    PlayList->C2->OnClick = [&] { ++adds; };
    Plor->BEcject.Click();
    EXPECT_EQ(adds, 1);

    row("a.wav");
    Plor->N1->Click();
    EXPECT_TRUE(app->Terminated());
    EXPECT_TRUE(fake.media.log.empty());
}

} // namespace zelk::test
