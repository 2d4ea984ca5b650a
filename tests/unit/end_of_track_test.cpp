// The end of a track as the device tells it: the step runs at that moment,
// not at the next tick, and a cued row the device went on into is shown as
// the step would show it, or the step runs as before when it is no longer next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "unit/playback_fixture.h"

namespace zelk::test {

namespace {
const std::string PlayerName = "Zelk music player ver. 3.0";
const std::string TrayPlaying = "Zelk music player ver. 3.0: Воспроизведение";
using Mode = platform::MediaMode;
} // namespace

class EndOfTrackTest : public PlaybackFixture {
public:
    using PlaybackFixture::select;
    using PlayerFixture::fake;

    bool opened(const std::string& path) const {
        const auto& log = fake.media.log;
        return std::find(log.begin(), log.end(), "open " + path) != log.end();
    }
};

// Tracks of 1500 ms: the ticks come at 1000 and 2000, so whatever is seen at
// 1500 was done on the device's word.
TEST_F(EndOfTrackTest, StepRunsWhenTheDeviceTellsTheEnd) {
    struct Case {
        const char* name;
        int policy;
        int playRow;
        int selectedAfter;
        bool playing;
        bool closed;
    };
    const Case cases[] = {
        {"next row", 0, 0, 1, true, false},
        {"last row, nothing", 0, 1, 1, false, false},
        {"last row, to start", 1, 1, 0, false, false},
        {"last row, repeat", 2, 1, 0, true, false},
        {"last row, close", 3, 1, 1, false, true},
    };
    row("a.wav", 1500);
    row("b.wav", 1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options->Radio.SetItemIndex(c.policy);
        select(c.playRow);
        Plor->BPlayClick();
        fake.loop.advance(1500);
        EXPECT_EQ(selected(), c.selectedAfter);
        EXPECT_EQ(fake.media.mode() == Mode::Playing, c.playing);
        expectPlayingSet(c.playing);
        EXPECT_EQ(app->Terminated(), c.closed);
        if (c.playing) {
            EXPECT_EQ(fake.media.position(), 0);
        }
        if (Plor->Timer1.Enabled()) Plor->StopExecute();
    }
    EXPECT_TRUE(messages().empty());
}

// The cued row plays on without a new open, with everything the step shows.
TEST_F(EndOfTrackTest, CuedRowGoesOnWithoutAnOpen) {
    struct Case {
        const char* name;
        int policy;
        int playRow;
        int nextRow;
        std::string counter;
    };
    const Case cases[] = {
        {"next row", 0, 0, 1, "2/3"},
        {"repeating the list", 2, 2, 0, "1/3"},
    };
    const std::string paths[] = {row("a.wav", 2500), row("b.wav", 7000), row("c.wav", 2500)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.media.log.clear();
        Options->Radio.SetItemIndex(c.policy);
        select(c.playRow);
        Plor->BPlayClick();
        Plor->Tray.SetHint("marker");
        EXPECT_EQ(fake.media.cued(), paths[c.nextRow]);
        fake.loop.advance(2600);
        EXPECT_FALSE(opened(paths[c.nextRow]));
        EXPECT_EQ(fake.media.openFile(), paths[c.nextRow]);
        EXPECT_EQ(fake.media.position(), 100);
        EXPECT_EQ(selected(), c.nextRow);
        EXPECT_EQ(Plor->TrackPos.MaxValue(), c.nextRow == 1 ? 7000 : 2500);
        EXPECT_EQ(Plor->TrackName.Caption(), PlayList->ListView1.Items[c.nextRow].Caption);
        EXPECT_EQ(PlayList->NumTrack.Caption(), c.counter);
        // Through Play when repeating: the tray hint too; the step alone leaves it.
        EXPECT_EQ(Plor->Tray.Hint(), c.policy == 2 ? TrayPlaying : "marker");
        expectPlayingSet(true);
        EXPECT_EQ(fake.media.cued(), paths[c.nextRow + 1 < 3 ? c.nextRow + 1 : 0]);
        Plor->StopExecute();
    }
    EXPECT_TRUE(messages().empty());
}

// Changed after the last position tick before the end, too late for a new
// cue: the device has gone on into the old one, and the step runs as it
// always did.
TEST_F(EndOfTrackTest, CuedRowNoLongerNextFallsBackToTheStep) {
    struct Case {
        const char* name;
        int policy;
        int playRow;
        void (*change)(EndOfTrackTest&);
        int selectedAfter;
        int openedRow; // -1: none, stopped
    };
    const Case cases[] = {
        {"selection cleared", 0, 1, [](EndOfTrackTest& t) { t.select(-1); }, 0, 0},
        {"next row deleted", 0, 0, [](EndOfTrackTest&) { PlayList->ListView1.Items.Delete(1); }, 1,
         1},
        {"policy no longer repeat", 2, 2, [](EndOfTrackTest&) { Options->Radio.SetItemIndex(0); },
         2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayList->ListView1.Items.Clear();
        std::vector<std::string> paths = {row("a.wav", 2500), row("b.wav", 2500),
                                          row("c.wav", 2500)};
        fake.media.log.clear();
        Options->Radio.SetItemIndex(c.policy);
        select(c.playRow);
        Plor->BPlayClick();
        fake.loop.advance(2450);
        c.change(*this);
        if (c.name == std::string("next row deleted")) paths.erase(paths.begin() + 1);
        fake.loop.advance(150);
        EXPECT_EQ(selected(), c.selectedAfter);
        if (c.openedRow >= 0) {
            EXPECT_TRUE(opened(paths[c.openedRow]));
            EXPECT_EQ(fake.media.openFile(), paths[c.openedRow]);
            EXPECT_EQ(fake.media.mode(), Mode::Playing);
            EXPECT_EQ(Plor->TrackName.Caption(), PlayList->ListView1.Items[c.openedRow].Caption);
        } else {
            expectPlayingSet(false);
            EXPECT_EQ(Plor->TrackName.Caption(), PlayerName);
        }
        if (Plor->Timer1.Enabled()) Plor->StopExecute();
    }
    EXPECT_TRUE(messages().empty());
}

// Changed well before the end: the next position tick cues what the step
// would now play, and the device goes on into it without a new open.
TEST_F(EndOfTrackTest, AChangeBeforeTheEndIsCuedAtTheNextPositionTick) {
    struct Case {
        const char* name;
        int policy;
        void (*change)(EndOfTrackTest&);
        int nextRow; // -1: the list stops there
    };
    const Case cases[] = {
        {"next row deleted", 0, [](EndOfTrackTest&) { PlayList->ListView1.Items.Delete(1); }, 1},
        {"policy now repeat", 2, [](EndOfTrackTest&) {}, 0},
        {"policy no longer repeat", 0, [](EndOfTrackTest&) {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayList->ListView1.Items.Clear();
        std::vector<std::string> paths = {row("a.wav", 2500), row("b.wav", 2500),
                                          row("c.wav", 2500)};
        // The last row plays, but for the deleted-row case, which plays the first.
        const int playRow = c.nextRow == 1 ? 0 : 2;
        Options->Radio.SetItemIndex(c.policy == 2 ? 0 : 2);
        select(playRow);
        Plor->BPlayClick();
        fake.loop.advance(1200); // past the tick at 1000: only a position tick can cue now
        c.change(*this);
        Options->Radio.SetItemIndex(c.policy);
        if (c.nextRow == 1) paths.erase(paths.begin() + 1);
        fake.loop.advance(150);
        EXPECT_EQ(fake.media.cued(), c.nextRow < 0 ? "" : paths[c.nextRow]);
        fake.media.log.clear();
        fake.loop.advance(1400);
        if (c.nextRow >= 0) {
            EXPECT_EQ(fake.media.openFile(), paths[c.nextRow]);
            EXPECT_FALSE(opened(paths[c.nextRow]));
            EXPECT_EQ(selected(), c.nextRow);
        } else {
            expectPlayingSet(false);
        }
        if (Plor->Timer1.Enabled()) Plor->StopExecute();
    }
    EXPECT_TRUE(messages().empty());
}

} // namespace zelk::test
