#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "unit/playback_fixture.h"

namespace zelk::test {

namespace {
const std::string Lost =
    "Устройство вывода звука потеряно. Воспроизведение продолжится, когда оно появится";
using Mode = platform::MediaMode;
} // namespace

class OutputLossTest : public PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        row("a.mp3", 200000);
        select(0);
        dispatch([] { Plor->BPlayClick(); });
        fake.loop.advance(5000);
    }
    long told() const {
        const auto shown = messages();
        return std::count(shown.begin(), shown.end(), Lost);
    }
};

// Lost while playing: said once, however long it lasts (and also while the box
// is open, which lets the timers run); the position stands where it was heard
// and the controls stay as they are; once the output is back, playing goes on
// from there, and a later loss is said again.
TEST_F(OutputLossTest, LossWhilePlayingIsSaidOnceAndPlayingGoesOnWhenTheOutputIsBack) {
    fake.dialogs.whileOpen = [this] { fake.loop.advance(3000); };
    fake.media.loseOutput();
    fake.loop.advance(1000);
    fake.dialogs.whileOpen = nullptr;
    EXPECT_EQ(told(), 1);
    fake.loop.advance(20000);
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(fake.media.mode(), Mode::Playing);
    EXPECT_EQ(fake.media.position(), 5000);
    EXPECT_EQ(Plor->TrackPos.Progress(), 5000);
    EXPECT_EQ(Plor->TrackTime.Caption(), "00:00:05");
    expectPlayingSet(true);

    fake.media.restoreOutput();
    fake.loop.advance(3000);
    EXPECT_EQ(fake.media.position(), 8000);
    EXPECT_EQ(Plor->TrackTime.Caption(), "00:00:08");
    EXPECT_EQ(told(), 1);

    fake.media.loseOutput();
    fake.loop.advance(1000);
    EXPECT_EQ(told(), 2);

    // Healed and lost again between two ticks: still a loss of its own.
    fake.media.restoreOutput();
    fake.loop.advance(100);
    fake.media.loseOutput();
    fake.loop.advance(1000);
    EXPECT_EQ(told(), 3);
}

// Paused or stopped, a lost output says nothing; play then tells why it
// cannot play, and the loss message is not added to that.
TEST_F(OutputLossTest, LossWhilePausedOrStoppedSaysNothingUntilPlay) {
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "stopped");
        fake.media.restoreOutput();
        fake.dialogs.messages.clear();
        dispatch([] { Plor->BPlayClick(); });
        dispatch([&] { paused ? Plor->BPauseClick() : Plor->StopExecute(); });
        fake.media.loseOutput();
        fake.loop.advance(10000);
        EXPECT_TRUE(messages().empty());
        dispatch([] { Plor->BPlayClick(); });
        fake.loop.advance(3000);
        EXPECT_EQ(told(), 0);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_NE(messages()[0].find("Не удалось открыть устройство вывода звука"),
                  std::string::npos);
    }
}

} // namespace zelk::test
