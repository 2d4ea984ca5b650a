/*
 * Checks how a playing track's position is shown and changed: the time text, the conversion from a
 * pixel to a bar value, and seeking by click or by a relative step. The first two are plain
 * functions tested with tables; the rest run the player against a fake device whose time moves as
 * the loop is advanced. A seek has to set the bar, then seek and play on the device, and leave the
 * bar's timer running.
 */
#include <gtest/gtest.h>

#include <string>

#include "playback/BarPointer.h"
#include "playback/TimeFormat.h"
#include "unit/playback_fixture.h"

namespace zelk::test {

using Mode = platform::MediaMode;

// Milliseconds are cut off, not rounded, and hours wrap after a day, so 86400000 shows zero again.
TEST(TrackTimeFormat, HoursMinutesSecondsOfADay) {
    struct {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},        {999, "00:00:00"},      {61999, "00:01:01"},
        {3725000, "01:02:05"},  {86399999, "23:59:59"}, {86400000, "00:00:00"},
        {90061000, "01:01:01"}, // 25 h 1 min 1 s
    };
    for (auto& c : cases)
        EXPECT_EQ(FormatTrackTime(c.ms), c.text) << c.ms;
}

// The value is x / width * range, cut toward zero: 41 of 83 pixels over 65350 is 32281.3, so
// 32281. A width of 0 gives 0 instead of a division by zero, and numbers too large for an int stop
// at its maximum.
TEST(BarPointer, FloatThenTruncate) {
    EXPECT_EQ(BarValueAt(106, 213, 215000), 106995); // 106.9953... s
    EXPECT_EQ(BarValueAt(0, 213, 215000), 0);
    EXPECT_EQ(BarValueAt(41, 83, 65350), 32281);
    EXPECT_EQ(BarValueAt(82, 83, 65350), 64562);
    EXPECT_EQ(BarValueAt(48, 49, 65350), 64016);
    EXPECT_EQ(BarValueAt(-3, 83, 65350), -2362); // cut toward zero; the bar clamps it
    EXPECT_EQ(BarValueAt(5, 0, 65350), 0);
    EXPECT_EQ(TruncToInt(1e300), 2147483647);
    EXPECT_EQ(TruncToInt(-2.9), -2);
}

class PositionTest : public PlaybackFixture {
protected:
    // Plays row 0, so the list must be empty beforehand for the returned path to be the one that
    // plays.
    std::string playTrack(std::int64_t lengthMs) {
        std::string p = row("a.mp3", lengthMs);
        select(0);
        Plor->BPlay.Click();
        return p;
    }
    // The pointer over client pixel x of the position bar, then a user click.
    void clickBarAt(int x) {
        // The click carries no coordinates, so the bar has to read the pointer from the desktop.
        // That is why the cursor is placed first, in screen coordinates built from the bar's
        // origin.
        int left = 0, top = 0;
        Plor->TrackPos.ClientOrigin(left, top);
        fake.desktop.cursor = {left + x, top + 3};
        Plor->TrackPos.UserClick();
    }
};

TEST_F(PositionTest, BarAndTimeFollowTheDeviceAndStandStillWhilePaused) {
    playTrack(200000);
    // The bar moves in steps of 100 ms, so after 61999 ms its last step was at 61900. The text
    // drops the rest of the second and shows 1:01 either way.
    fake.loop.advance(61999);
    EXPECT_EQ(Plor->TrackPos.Progress(), 61900); // at most one tick behind
    EXPECT_EQ(Plor->TrackTime.Caption(), "00:01:01");
    Plor->BPause.Click();
    fake.loop.advance(5000);
    EXPECT_EQ(Plor->TrackPos.Progress(), 61999);
    EXPECT_EQ(Plor->TrackTime.Caption(), "00:01:01");

    Plor->BStop.Click();
    fake.loop.advance(1000);
    EXPECT_EQ(Plor->TrackPos.Progress(), 0);
    EXPECT_FALSE(Plor->TrackPos.Enabled());
    EXPECT_EQ(Plor->TrackTime.Caption(), "00:00:00");
}

TEST_F(PositionTest, ClickSeeksToThePointUnderThePointer) {
    // The bar is 213 pixels wide: 212 * 215000 / 213 is 213990.6, cut to 213990. A pointer beyond
    // either end, such as 300 or -20, is held at the track's end or start.
    struct {
        int x;
        std::int64_t position;
    } cases[] = {{106, 106995}, {0, 0}, {212, 213990}, {300, 215000}, {-20, 0}};
    playTrack(215000);
    for (auto& c : cases) {
        SCOPED_TRACE(c.x);
        clickBarAt(c.x);
        EXPECT_EQ(Plor->TrackPos.Progress(), c.position);
        // At the end the device starts again from 0 when it plays.
        EXPECT_EQ(fake.media.position(), c.position == 215000 ? 0 : c.position);
        EXPECT_EQ(fake.media.mode(), Mode::Playing);
        EXPECT_TRUE(Plor->TrackPosT.Enabled());
    }
}

TEST_F(PositionTest, ClickWhilePausedPlaysOnButLeavesThePauseItems) {
    playTrack(215000);
    Plor->BPause.Click();
    clickBarAt(106);
    EXPECT_EQ(fake.media.mode(), Mode::Playing);
    EXPECT_EQ(fake.media.position(), 106995);
    EXPECT_EQ(Plor->AA1->Caption(), "Воспроизвести");
    EXPECT_EQ(Plor->Tray.Hint(), "Zelk music player ver. 3.0: Пауза");
}

TEST_F(PositionTest, ClickAndSeekDoNothingWithoutATrack) {
    clickBarAt(106);
    // The handler is also called directly, so the outcome does not depend on how the control
    // itself treats a click.
    Plor->TrackPosClick();
    Plor->SeekBy(10000);
    row("a.mp3");
    select(0);
    Plor->BPlay.Click();
    Plor->BStop.Click();
    fake.media.log.clear();
    clickBarAt(106);
    Plor->SeekBy(-10000);
    EXPECT_TRUE(fake.media.log.empty());
    EXPECT_TRUE(messages().empty());
}

TEST_F(PositionTest, SeekByIsClampedToTheTrack) {
    struct {
        std::int64_t at;
        std::int64_t delta;
        int bar;
        std::int64_t position;
    } cases[] = {
        {4000, -10000, 0, 0},
        {40000, 10000, 50000, 50000},
        {55000, 10000, 60000, 0}, // lands on the end: plays again from the start
        {30000, 0, 30000, 30000},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.at);
        // playTrack() selects row 0, so without clearing, later cases would play the row left by
        // the first.
        PlayList->ListView1.Items.Clear();
        playTrack(60000);
        fake.loop.advance(c.at);
        ASSERT_EQ(Plor->TrackPos.Progress(), c.at);
        fake.media.log.clear();
        Plor->SeekBy(c.delta);
        EXPECT_EQ(Plor->TrackPos.Progress(), c.bar);
        // The exact log shows one seek and one play, even for a step of 0. From 4000 a step of
        // -10000 would give -6000 and is sent as 0; 55000 + 10000 is sent as 60000.
        EXPECT_EQ(fake.media.log,
                  (std::vector<std::string>{"seek " + std::to_string(c.bar), "play"}));
        EXPECT_EQ(fake.media.position(), c.position);
        EXPECT_TRUE(Plor->TrackPosT.Enabled());
    }
}

TEST_F(PositionTest, SeekByRestartsTheBarTimerAndResumesAPausedTrack) {
    playTrack(60000);
    fake.loop.advance(10050); // the bar's last tick was 50 ms ago
    Plor->BPause.Click();
    // The step counts from the bar and not from the device: 10000 + 20000 gives 30000, although
    // the device had reached 10050.
    Plor->SeekBy(20000);
    EXPECT_EQ(fake.media.mode(), Mode::Playing);
    EXPECT_EQ(Plor->TrackPos.Progress(), 30000);
    // Had the old interval gone on, a tick would have come 50 ms after the seek. Nothing may move
    // for 99 ms, and the next millisecond brings 30100.
    fake.loop.advance(99);
    EXPECT_EQ(Plor->TrackPos.Progress(), 30000); // its interval started again
    fake.loop.advance(1);
    EXPECT_EQ(Plor->TrackPos.Progress(), 30100);
    EXPECT_EQ(Plor->AA1->Caption(), "Воспроизвести");
}

} // namespace zelk::test
