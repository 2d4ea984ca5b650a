#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "app/OptionValues.h"
#include "core/VolumeScale.h"
#include "unit/playback_fixture.h"
#include "wiring/MprisBridge.h"

namespace zelk::platform {
// What a failed comparison shows.
void PrintTo(const MprisState& s, std::ostream* os) {
    *os << "status " << static_cast<int>(s.status) << " id '" << s.trackId << "' title '" << s.title
        << "' url '" << s.url << "' length " << s.lengthUs << " volume " << s.volume << " loop "
        << s.loopPlaylist << " can " << s.canGoNext << s.canGoPrevious << s.canPlay << s.canPause
        << s.canSeek;
}
} // namespace zelk::platform

namespace zelk::test {

namespace {
using Mode = platform::MediaMode;
using platform::MprisState;
using platform::MprisStatus;

// The bus state as it was read from the windows' controls before the player kept a state
// of its own: what clients saw then, and must still see (the title without tags, which
// needs no tag reader here, is the file's name).
MprisState SeenOnTheControls() {
    MprisState s;
    const TMPModes mode = Plor->Media.Mode();
    s.status = mode == TMPModes::Playing  ? MprisStatus::Playing
               : mode == TMPModes::Paused ? MprisStatus::Paused
                                          : MprisStatus::Stopped;
    const auto& list = PlayList->ListView1;
    if (mode != TMPModes::NotOpen && Plor->TrackPos.Enabled()) {
        s.trackId = "/org/mpris/MediaPlayer2/zelkmusic/track/" +
                    std::to_string(std::max(list.ItemIndex(), 0));
        const std::string& path = Plor->Media.FileName;
        std::string name = path.substr(path.rfind('/') + 1);
        name.resize(name.rfind('.'));
        s.title = name;
        s.url = "file://" + path; // the test's paths need no escapes
        s.lengthUs = Plor->Media.Length() * 1000;
        s.canSeek = true;
    }
    s.volume = static_cast<double>(Plor->SoundPos.Progress()) / FullVolume;
    s.loopPlaylist = option_values::EndOfListChoice() == EndOfList::Repeat;
    s.canGoNext = s.canGoPrevious = s.canPlay = list.Items.Count() > 0;
    s.canPause = s.status != MprisStatus::Stopped;
    return s;
}

std::int64_t PositionSeenOnTheControls() {
    return Plor->Media.Mode() == TMPModes::NotOpen ? 0 : Plor->Media.Position() * 1000;
}
} // namespace

class MprisBridgeTest : public PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        // The bridge takes the running application, so the base set-up has to come first. The
        // handler is registered at once, which means changes also counts events from a test's own
        // preparation.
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
    // setPosition is absolute and seek is relative: 40 s minus 50 s would be -10 s and is held at
    // 0, then plus 15 s gives 15000 ms.
    bridge->setPosition(40'000'000);
    EXPECT_EQ(fake.media.position(), 40000);
    bridge->seek(-50'000'000);
    EXPECT_EQ(fake.media.position(), 0);
    bridge->seek(15'000'000);
    EXPECT_EQ(Plor->TrackPos.Progress(), 15000);

    // Values outside 0 to 1 are clamped: 2.0 gives the full 65350 and -1.0 gives 0.
    struct {
        double v;
        int bar;
    } volumes[] = {{1.0, 65350}, {0.0, 0}, {2.0, 65350}, {-1.0, 0}, {0.5, 32675}};
    for (auto& v : volumes) {
        bridge->setVolume(v.v);
        EXPECT_EQ(Plor->SoundPos.Progress(), v.bar) << v.v;
    }
    // Setting true twice shows that the call sets the option and does not toggle it.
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
    // Drops the changes counted while the row was added and selected.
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

// Each change of the transport, the list, the volume and the options reaches the
// player's state as it happens, and the bus sees what the controls showed before.
TEST_F(MprisBridgeTest, TheStateFollowsEachChangeAsTheControlsShowedIt) {
    using enum core::PlayStatus;
    struct Step {
        const char* name;
        std::function<void()> change;
        core::PlayStatus status;
        bool loaded;
        int row;
        int rows;
    };
    std::string gone;
    const Step steps[] = {
        {"the list filled",
         [&] {
             row("a.mp3", 60000);
             row("b.mp3", 3000);
             gone = row("c.mp3", 2000);
         },
         Stopped, false, -1, 3},
        {"a row selected", [&] { select(0); }, Stopped, false, 0, 3},
        {"play", [] { Plor->BPlay.Click(); }, Playing, true, 0, 3},
        {"a while on", [&] { fake.loop.advance(2500); }, Playing, true, 0, 3},
        {"pause", [] { Plor->BPause.Click(); }, Paused, true, 0, 3},
        {"pause again resumes", [] { Plor->BPause.Click(); }, Playing, true, 0, 3},
        {"a seek", [] { Plor->SeekTo(30000); }, Playing, true, 0, 3},
        {"the volume", [] { Plor->SoundPos.SetProgress(1000); }, Playing, true, 0, 3},
        {"a mute", [] { Plor->MuteToggle(); }, Playing, true, 0, 3},
        {"the policy", [] { option_values::SetEndOfListChoice(EndOfList::Repeat); }, Playing, true,
         0, 3},
        {"next", [] { Plor->BNext.Click(); }, Playing, true, 1, 3},
        {"another row selected while playing", [&] { select(2); }, Playing, true, 2, 3},
        {"stop", [] { Plor->BStop.Click(); }, Stopped, false, 2, 3},
        {"back to the short row and played",
         [&] {
             select(1);
             Plor->BPlay.Click();
         },
         Playing, true, 1, 3},
        // Its end goes on into the next row, gone from the disk by its turn: the cue is
        // dropped and the step opens it as it always did.
        {"a cued file gone at its turn",
         [&] {
             std::filesystem::remove(gone);
             fake.loop.advance(3500);
         },
         Playing, true, 2, 3},
        {"the policy back", [] { option_values::SetEndOfListChoice(EndOfList::Nothing); }, Playing,
         true, 2, 3},
        {"a row deleted", [] { PlayList->ListView1.Items.Delete(0); }, Playing, true, 1, 2},
        {"a row the device cannot open",
         [&] {
             const std::string path = (dir.path() / "unknown.mp3").string();
             writeFile(path, "not a track");
             addItem(path);
             select(2);
             dispatch([] { Plor->BPlay.Click(); });
         },
         Stopped, false, 2, 3},
        {"played again",
         [&] {
             select(0);
             Plor->BPlay.Click();
         },
         Playing, true, 0, 3},
        {"the list cleared while playing", [] { PlayList->ListView1.Items.Clear(); }, Playing, true,
         -1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const core::PlayerSnapshot& now = Plor->State.Now();
        EXPECT_EQ(now.status, step.status);
        EXPECT_EQ(now.loaded, step.loaded);
        EXPECT_EQ(now.row, step.row);
        EXPECT_EQ(now.rows, step.rows);
        EXPECT_EQ(bridge->state(), SeenOnTheControls());
        EXPECT_EQ(bridge->positionUs(), PositionSeenOnTheControls());
    }
}

// The bus reads the player's state, not a control, and a change of it is told at once,
// or once at the end of the event it comes in.
TEST_F(MprisBridgeTest, AChangeOfTheStateIsToldWithoutAControlRead) {
    Plor->SoundPos.SetProgress(FullVolume);
    changes = 0;
    Plor->State.SetVolume(0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bridge->state().volume, 0.0);
    EXPECT_EQ(Plor->SoundPos.Progress(), FullVolume) << "no control moved";
    Plor->State.SetVolume(0);
    EXPECT_EQ(changes, 1) << "nothing changed";

    dispatch([] {
        Plor->State.SetPolicy(EndOfList::Repeat);
        Plor->State.SetRows(0, 1);
    });
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(bridge->state().loopPlaylist);
    EXPECT_TRUE(bridge->state().canPlay);

    // A bridge gone is told nothing.
    bridge.reset();
    Plor->State.SetVolume(5);
    EXPECT_EQ(changes, 2);
}

// After a change without a gap the track described is the one the device plays.
TEST_F(MprisBridgeTest, TheTrackFollowsTheDeviceIntoTheCuedFile) {
    row("a.wav", 2500);
    row("b.wav", 7000);
    play(0);
    fake.loop.advance(2600);
    ASSERT_EQ(selected(), 1);
    const MprisState s = bridge->state();
    EXPECT_EQ(s.title, "b");
    EXPECT_EQ(s.lengthUs, 7'000'000);
    EXPECT_EQ(s.trackId, "/org/mpris/MediaPlayer2/zelkmusic/track/1");
}

} // namespace zelk::test
