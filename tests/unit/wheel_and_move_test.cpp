/*
 * Checks what the mouse wheel does over the main window, and how dragging the window by its strip
 * carries the play list along. The item chosen in ScrollKey decides whether a wheel turn steps the
 * volume bar or seeks in the track, and BackScroll reverses either. The drag case stands in for
 * the window system with a hook that reports the new place of the window.
 */
#include <gtest/gtest.h>

#include <string>

#include "unit/playback_fixture.h"

namespace zelk::test {

using Mode = platform::MediaMode;

class WheelTest : public PlaybackFixture {
protected:
    // The first argument of UserWheel is true for a downward turn, hence the negation.
    void wheel(bool up) { Plor->UserWheel(!up, {}); }
    void playTrack(std::int64_t lengthMs) {
        row("a.mp3", lengthMs);
        select(0);
        Plor->BPlay.Click();
    }
    // Stands the playing track at `ms`, bar and device alike.
    void standAt(std::int64_t ms) {
        // This writes to the fake device directly, past the player, so the bar has to be set by
        // hand. Calling play also ends a pause left by an earlier step.
        fake.media.setPosition(ms);
        fake.media.play();
        Plor->TrackPos.SetProgress(static_cast<int>(ms));
    }
};

TEST_F(WheelTest, VolumeModeStepsTheMainBarByTheVolumeStepAndStopsAtTheEnds) {
    // A wheel step is 3268, one more than the 3267 of a volume key, so the expected values of the
    // two cannot be shared. With backScroll an upward turn lowers the bar.
    struct {
        int from;
        bool backScroll;
        bool up;
        int to;
    } cases[] = {
        {32675, false, true, 32675 + 3268},
        {32675, false, false, 32675 - 3268},
        {32675, true, true, 32675 - 3268},
        {32675, true, false, 32675 + 3268},
        {64000, false, true, 65350},
        {65350, false, true, 65350},
        {1000, false, false, 0},
        {0, false, false, 0},
        {0, true, true, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.backScroll << " " << c.up);
        Options->BackScroll.SetChecked(c.backScroll);
        Plor->SoundPos.SetProgress(c.from);
        const auto levels = fake.output.history.size();
        wheel(c.up);
        EXPECT_EQ(Plor->SoundPos.Progress(), c.to);
        // At an end the bar does not change, so its change event sets no level.
        EXPECT_EQ(fake.output.history.size(), levels + (c.to != c.from ? 1 : 0));
    }
}

// Rewind is in seconds and positions are in milliseconds, so a turn moves by 10000. From 5000 back
// stops at 0, from 197000 forward stops at 200000, and reversed from 50000 lands at 40000.
TEST_F(WheelTest, SeekModeMovesByRewindSecondsAndPlays) {
    Options->ScrollKey.SetItemIndex(1);
    Options->Rewind.SetValue(10);
    playTrack(200000);

    standAt(5000);
    wheel(false);
    EXPECT_EQ(Plor->TrackPos.Progress(), 0);
    EXPECT_EQ(fake.media.position(), 0);
    EXPECT_EQ(fake.media.mode(), Mode::Playing);

    // To the bar's maximum, the length (a device at its end plays from the start).
    standAt(197000);
    wheel(true);
    EXPECT_EQ(Plor->TrackPos.Progress(), 200000);
    // Reads the last two entries, since the seek must come directly before the play.
    EXPECT_EQ(fake.media.log.end()[-2], "seek 200000");
    EXPECT_EQ(fake.media.log.back(), "play");

    // Reversed, and from a pause: the track plays on at the new place.
    Options->BackScroll.SetChecked(true);
    standAt(50000);
    Plor->BPause.Click();
    ASSERT_EQ(fake.media.mode(), Mode::Paused);
    wheel(true);
    EXPECT_EQ(fake.media.position(), 40000);
    EXPECT_EQ(fake.media.mode(), Mode::Playing);

    // Any other item of ScrollKey does nothing.
    Options->ScrollKey.SetItemIndex(-1);
    const auto log = fake.media.log;
    // The volume is compared too, to show that the wheel did not fall back to stepping it.
    const int volume = Plor->SoundPos.Progress();
    wheel(true);
    EXPECT_EQ(fake.media.log, log);
    EXPECT_EQ(Plor->SoundPos.Progress(), volume);
}

// With no track loaded the turn must send no device command and raise no message.
TEST_F(WheelTest, SeekModeWithoutATrackDoesNothing) {
    Options->ScrollKey.SetItemIndex(1);
    wheel(true);
    wheel(false);
    EXPECT_TRUE(fake.media.log.empty());
    EXPECT_TRUE(messages().empty());
}

TEST_F(WheelTest, TheStripMovesTheMainWindowWithTheLeftButtonAndTheAttachedListFollows) {
    struct {
        TMouseButton button;
        bool attach;
        bool listShown;
        int moves;
    } cases[] = {
        {TMouseButton::Left, true, false, 1},  {TMouseButton::Left, true, true, 1},
        {TMouseButton::Left, false, true, 1},  {TMouseButton::Right, true, true, 0},
        {TMouseButton::Middle, true, true, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.button) << c.attach << c.listShown);
        // Attaching is off while both windows are placed, so that moving Plor cannot drag the
        // list. The list is placed again after the option is set, in case that moved it.
        Options->AttachPL.SetChecked(false);
        Plor->SetBounds(100, 100, 290, 95);
        PlayList->SetBounds(500, 500, 290, 222);
        PlayList->SetVisible(c.listShown);
        Options->AttachPL.SetChecked(c.attach);
        PlayList->SetBounds(500, 500, 290, 222);
        int moves = 0;
        // The window system moves the window while the button is held.
        Plor->StartMoveHook = [&] {
            ++moves;
            Plor->UserMoved(340, 260);
        };
        Plor->Image5.UserMouseDown(c.button, {}, 20, 5);
        EXPECT_EQ(moves, c.moves);
        // The list follows even while hidden, as the first case shows. It lands right below the
        // main window: top 260 plus height 95 gives 355.
        const bool follows = c.moves == 1 && c.attach;
        EXPECT_EQ(PlayList->Left(), follows ? 340 : 500);
        EXPECT_EQ(PlayList->Top(), follows ? 355 : 500);
        EXPECT_EQ(PlayList->Visible(), c.listShown);
    }
}

} // namespace zelk::test
