/*
 * Tests the system-wide keys through the whole player. A test writes the settings, starts the
 * player and then either presses a key code or delivers a registration id on the fake. The effects
 * are read from the fake media device, the windows and the fake dialogs. The fake platform
 * outlives the application, so tests that start the player twice clear what the first run left in
 * it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "options/GlobalKeys.h"
#include "unit/playback_fixture.h"

namespace zelk::test {

namespace {
using Mode = platform::MediaMode;
// The registration ids of the media keys, expected to be held even when the option is off.
const std::set<int> kMediaIds{0xF, 0xF0, 0xF00, 0xF000};
} // namespace

class GlobalKeysTest : public PlayerFixture {
protected:
    void startWith(bool globalUse, const std::string& extra = "") {
        // The file must be complete before the start, because the player takes its settings from
        // it then. The extra text follows the globalUse section, so it opens with a section header
        // of its own.
        writeFile(iniPath(),
                  std::string("[globalUse]\nChecked=") + (globalUse ? "1" : "0") + "\n" + extra);
        startAndLoad();
    }
    // Keeps just the ids from the id-to-key map, for tests where the key codes do not matter.
    std::set<int> heldIds() const {
        std::set<int> ids;
        for (auto& [id, vk] : fake.hotKeys.held)
            ids.insert(id);
        return ids;
    }
    // Leaves one track playing. The item is selected before the click so that the play button acts
    // on it; the player must already be started.
    void playOne() {
        std::string path = track("a.mp3");
        addItem(path);
        PlayList->ListView1.SetItemIndex(0);
        Plor->BPlay.Click();
    }
};

TEST_F(GlobalKeysTest, MediaKeysAlwaysAndUserKeysOnlyWithTheOption) {
    startWith(false);
    EXPECT_EQ(heldIds(), kMediaIds);
    EXPECT_EQ(fake.hotKeys.held.at(0xF), 179);
    EXPECT_EQ(fake.hotKeys.held.at(0xF000), 178);
    // Keypad 5 is no system-wide key without the option.
    EXPECT_FALSE(fake.hotKeys.press(101));
}

TEST_F(GlobalKeysTest, WithTheOptionEveryBindingIsHeldAndATakenKeyIsSkippedSilently) {
    // Set before the start, because the keys are registered during it.
    fake.hotKeys.takenByOthers = {98};
    startWith(true, "[globalHide]\nText=106.0\n[globalBack]\nText=x\n");
    std::set<int> expected = kMediaIds;
    // Stop is missing because its key, 98, is taken, and Back because its stored text, x, is no
    // number. The text 106.0 is still accepted and gives key 106.
    for (int id : UserHotKeyIds)
        if (id != hotkey::Stop && id != hotkey::Back) expected.insert(id);
    EXPECT_EQ(heldIds(), expected);
    EXPECT_EQ(fake.hotKeys.held.at(hotkey::Restore), 106);
    EXPECT_EQ(fake.hotKeys.held.at(hotkey::Play), 101);
    // Each described as its row says, for desktops that list the keys.
    EXPECT_EQ(fake.hotKeys.descriptions.at(hotkey::Restore), "Развернуть");
    EXPECT_EQ(fake.hotKeys.descriptions.at(hotkey::VolumeDown), "Уменьшить громкость");
    EXPECT_EQ(fake.hotKeys.descriptions.at(hotkey::MediaNext), "Следующий трек");
    // Neither the taken key nor the unreadable one may open a message box.
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(GlobalKeysTest, PlayPauseFollowsTheModeAndKeepsTheTrayItemInStep) {
    startWith(true);
    fake.hotKeys.press(101);
    EXPECT_TRUE(fake.media.log.empty()) << "nothing while no track is open";
    playOne();
    struct {
        int key;
        Mode mode;
        const char* trayCaption;
    } steps[] = {{179, Mode::Paused, "Воспроизвести"},
                 {179, Mode::Playing, "Пауза"},
                 {101, Mode::Paused, "Воспроизвести"}};
    for (auto& s : steps) {
        ASSERT_TRUE(fake.hotKeys.press(s.key));
        EXPECT_EQ(fake.media.mode(), s.mode);
        EXPECT_EQ(Plor->BB15->Caption(), s.trayCaption);
    }
}

TEST_F(GlobalKeysTest, EachIdRunsItsAction) {
    startWith(true);
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        addItem(track(name));
    // The middle of three tracks, so there is one to move to on either side. Playing 30 seconds in
    // leaves room to seek both ways.
    PlayList->ListView1.SetItemIndex(1);
    Plor->BPlay.Click();
    fake.loop.advance(30000);
    // Makes one volume step 1000, so the volume goes from 30000 to 31000 and back.
    Options->SoundValue.SetProgress(1000);
    Plor->SoundPos.SetProgress(30000);
    int restored = 0;
    // Replaces the button's action with a counter, so the test sees that the key goes through this
    // button.
    Plor->B6->OnClick = [&] { ++restored; };
    // The setting is in seconds and the media position in milliseconds.
    const std::int64_t rewind = Options->Rewind.Value() * 1000;

    fake.hotKeys.deliver(hotkey::SeekForward);
    EXPECT_EQ(fake.media.position(), 30000 + rewind);
    fake.hotKeys.deliver(hotkey::SeekBack);
    EXPECT_EQ(fake.media.position(), 30000);
    fake.hotKeys.deliver(hotkey::VolumeUp);
    EXPECT_EQ(Plor->SoundPos.Progress(), 31000);
    fake.hotKeys.deliver(hotkey::VolumeDown);
    EXPECT_EQ(Plor->SoundPos.Progress(), 30000);
    fake.hotKeys.deliver(hotkey::Restore);
    EXPECT_EQ(restored, 1);
    // From item 1 these go to 2, back to 1 and to 2 again; the two steps back below then end at 0.
    for (int id : {hotkey::MediaNext, hotkey::Back, hotkey::Next}) {
        fake.hotKeys.deliver(id);
    }
    EXPECT_EQ(PlayList->ListView1.ItemIndex(), 2);
    for (int id : {hotkey::MediaPrevious, hotkey::MediaPrevious}) {
        fake.hotKeys.deliver(id);
    }
    EXPECT_EQ(PlayList->ListView1.ItemIndex(), 0);
    fake.hotKeys.deliver(hotkey::MediaStop);
    EXPECT_EQ(fake.media.mode(), Mode::Stopped);
    fake.hotKeys.deliver(hotkey::Play);
    EXPECT_EQ(fake.media.mode(), Mode::Stopped) << "a stopped player stays stopped";
}

TEST_F(GlobalKeysTest, AllThirteenAreReleasedAtCloseAndAtSessionEnd) {
    for (bool sessionEnd : {false, true}) {
        SCOPED_TRACE(sessionEnd ? "session end" : "close");
        // On the second pass the old player goes first, and then the fake is emptied, so nothing
        // held or logged by the first pass counts in the second.
        if (app) {
            app.reset();
            fake.hotKeys.log.clear();
            fake.hotKeys.held.clear();
        }
        startWith(false);
        // Drops the entries from the start, so the size below counts only what closing adds. With
        // the option off just four keys are held, yet thirteen entries are expected: every id is
        // released, held or not.
        fake.hotKeys.log.clear();
        if (sessionEnd)
            Plor->SessionEnding();
        else
            Plor->UserClose();
        EXPECT_TRUE(fake.hotKeys.held.empty());
        EXPECT_EQ(fake.hotKeys.log.size(), 13u);
    }
}

// A desktop without system-wide keys (Wayland): the keys page says so, once
// and without a box, and the option stays as stored.
TEST_F(GlobalKeysTest, WithoutSystemWideKeysThePageSaysSoAndNothingIsLost) {
    startWith(true);
    EXPECT_FALSE(Options->GlobalKeysOff.Visible());
    // The first player is gone before its log is cleared and the hot keys are taken away, so any
    // entry found at the end would come from the second run.
    app.reset();
    fake.hotKeys.log.clear();
    fake.platform.hotKeys = nullptr;
    startWith(true);
    EXPECT_TRUE(Options->GlobalKeysOff.Visible());
    EXPECT_TRUE(Options->globalUse.Checked());
    EXPECT_TRUE(fake.dialogs.messages.empty());
    EXPECT_TRUE(fake.hotKeys.log.empty());
}

TEST_F(GlobalKeysTest, AnErrorInAnActionIsShownAndTheNextKeyStillActs) {
    startWith(false);
    playOne();
    // Set after the track is playing, so only the key press below runs into the exception.
    Plor->BNext.OnClick = [] { throw std::runtime_error("Сбой"); };
    fake.hotKeys.press(176);
    // The exception's own text is shown, and exactly once. The next press must still pause, which
    // shows that the error did not stop key handling.
    EXPECT_EQ(fake.dialogs.texts(), (std::vector<std::string>{"Сбой"}));
    fake.hotKeys.press(179);
    EXPECT_EQ(fake.media.mode(), Mode::Paused);
}

} // namespace zelk::test
