#include <gtest/gtest.h>

#include <string>

#include "unit/playback_fixture.h"
#include "wiring/MprisBridge.h"

namespace zelk::test {

namespace {
using Mode = platform::MediaMode;
using platform::MprisStatus;
} // namespace

class MprisBridgeTest : public PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        bridge = std::make_unique<MprisBridge>(*app);
        bridge->onChanged([this] { ++changes; });
    }
    void play(int i) {
        select(i);
        Plor->BPlay.Click();
    }
    std::unique_ptr<MprisBridge> bridge;
    int changes = 0;
};

TEST_F(MprisBridgeTest, StateFollowsThePlayer) {
    auto s = bridge->state();
    EXPECT_EQ(s.status, MprisStatus::Stopped);
    EXPECT_TRUE(s.trackId.empty());
    EXPECT_FALSE(s.canPlay);

    const std::string path = row("Моя песня #1.mp3", 90000);
    row("b.mp3");
    play(0);
    Plor->SoundPos.SetProgress(65350 / 2);
    fake.loop.advance(3000);
    s = bridge->state();
    EXPECT_EQ(s.status, MprisStatus::Playing);
    EXPECT_EQ(s.trackId, "/org/mpris/MediaPlayer2/zelkmusic/track/0");
    // No tag reader: the file name without its extension, not the list's "01. ..." caption.
    EXPECT_EQ(s.title, "Моя песня #1");
    EXPECT_TRUE(s.artist.empty() && s.album.empty() && s.trackNumber == 0);
    EXPECT_EQ(s.lengthUs, 90'000'000);
    EXPECT_EQ(s.url.rfind("file:///", 0), 0u);
    EXPECT_NE(s.url.find("%D0%9C%D0%BE%D1%8F%20%D0%BF%D0%B5%D1%81%D0%BD%D1%8F%20%231.mp3"),
              std::string::npos)
        << s.url;
    EXPECT_NEAR(s.volume, 0.5, 1e-4);
    EXPECT_EQ(bridge->positionUs(), 3'000'000);
    EXPECT_TRUE(s.canSeek && s.canPause && s.canGoNext);

    Plor->BPause.Click();
    EXPECT_EQ(bridge->state().status, MprisStatus::Paused);
    Plor->BStop.Click();
    EXPECT_EQ(bridge->state().status, MprisStatus::Stopped);
}

namespace {
// Tags by file name; counts the reads.
class FakeTagReader : public platform::TrackTagReader {
public:
    platform::TrackTags read(const std::string& path) const override {
        ++reads;
        return path.ends_with("tagged.mp3") ? platform::TrackTags{"Песня", "Артист", "Альбом", 4}
                                            : platform::TrackTags{};
    }
    mutable int reads = 0;
};
} // namespace

TEST_F(MprisBridgeTest, TheTrackIsDescribedByItsTagsReadOncePerTrack) {
    const FakeTagReader reader;
    bridge = std::make_unique<MprisBridge>(*app, &reader);
    row("tagged.mp3");
    row("v1.2.mp3");
    play(0);
    auto s = bridge->state();
    EXPECT_EQ(s.title, "Песня");
    EXPECT_EQ(s.artist, "Артист");
    EXPECT_EQ(s.album, "Альбом");
    EXPECT_EQ(s.trackNumber, 4);
    fake.loop.advance(3000);
    bridge->state();
    EXPECT_EQ(reader.reads, 1);

    // No tag: the file's name, cut at its last dot only.
    Plor->BStop.Click();
    play(1);
    s = bridge->state();
    EXPECT_EQ(s.title, "v1.2");
    EXPECT_TRUE(s.artist.empty() && s.album.empty() && s.trackNumber == 0);
    EXPECT_EQ(reader.reads, 2);
}

TEST_F(MprisBridgeTest, TransportCallsFollowTheMediaKeysRules) {
    row("a.mp3");
    row("b.mp3");
    struct Step {
        void (MprisBridge::*call)();
        Mode expected;
        const char* tray;
    } steps[] = {
        {&MprisBridge::pause, Mode::NotOpen, "Пауза"}, // nothing to pause
        // Unlike the key, the call plays from nothing open, as Play does.
        {&MprisBridge::playPause, Mode::Playing, "Пауза"},
        {&MprisBridge::play, Mode::Playing, "Пауза"},
        {&MprisBridge::pause, Mode::Paused, "Воспроизвести"},
        {&MprisBridge::pause, Mode::Paused, "Воспроизвести"}, // only pauses
        {&MprisBridge::play, Mode::Playing, "Пауза"},
        {&MprisBridge::playPause, Mode::Paused, "Воспроизвести"},
        {&MprisBridge::playPause, Mode::Playing, "Пауза"},
        {&MprisBridge::stop, Mode::Stopped, "Пауза"},
        // And from stopped.
        {&MprisBridge::playPause, Mode::Playing, "Пауза"},
        {&MprisBridge::stop, Mode::Stopped, "Пауза"},
    };
    select(0);
    for (auto& s : steps) {
        (bridge.get()->*s.call)();
        EXPECT_EQ(fake.media.mode(), s.expected);
        EXPECT_EQ(Plor->BB15->Caption(), s.tray);
    }
    bridge->play();
    bridge->next();
    EXPECT_EQ(selected(), 1);
    bridge->previous();
    EXPECT_EQ(selected(), 0);
}

TEST_F(MprisBridgeTest, PositionVolumeAndLoopAreSetThroughTheBars) {
    bridge->setPosition(5'000'000);
    bridge->seek(1'000'000);
    EXPECT_TRUE(fake.media.log.empty()) << "no track: nothing moves";

    row("a.mp3", 60000);
    play(0);
    bridge->setPosition(40'000'000);
    EXPECT_EQ(fake.media.position(), 40000);
    bridge->seek(-50'000'000);
    EXPECT_EQ(fake.media.position(), 0);
    bridge->seek(15'000'000);
    EXPECT_EQ(Plor->TrackPos.Progress(), 15000);

    struct {
        double v;
        int bar;
    } volumes[] = {{1.0, 65350}, {0.0, 0}, {2.0, 65350}, {-1.0, 0}, {0.5, 32675}};
    for (auto& v : volumes) {
        bridge->setVolume(v.v);
        EXPECT_EQ(Plor->SoundPos.Progress(), v.bar) << v.v;
    }
    for (bool on : {true, true, false}) {
        bridge->setLoopPlaylist(on);
        EXPECT_EQ(bridge->state().loopPlaylist, on);
        EXPECT_EQ(Options->Radio.ItemIndex() == 2, on);
    }
}

TEST_F(MprisBridgeTest, RaiseIsTheTrayRestoreAndChangesAreToldOncePerEvent) {
    int restored = 0;
    Plor->B6->OnClick = [&] { ++restored; };
    bridge->raise();
    EXPECT_EQ(restored, 1);

    row("a.mp3");
    select(0);
    changes = 0;
    // Once per event, also when its handlers dispatch further work inside.
    dispatch([this] {
        Plor->UserKeyUp(32, 0);
        dispatch([] { Plor->BPlay.Click(); });
    });
    dispatch([] { Plor->UserKeyUp(32, 0); });
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(fake.media.mode(), Mode::Paused);

    // A bridge gone tells nobody: its handler may watch what is gone with it.
    bridge.reset();
    dispatch([] { Plor->UserKeyUp(32, 0); });
    EXPECT_EQ(changes, 2);
}

} // namespace zelk::test
