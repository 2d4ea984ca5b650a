#include <gtest/gtest.h>

#include <string>

#include "support/HostFiles.h"
#include "toolkit/IniFile.h"
#include "unit/playback_fixture.h"

namespace zelk::test {

using Mode = platform::MediaMode;

namespace {
enum Item { kNothing, kPlay, kStop, kClose, kPowerOff, kMessage };
constexpr double k0730 = 7.5 / 24; // 07:30:00 on day 0
} // namespace

// The clock label is set by hand: the dialog's own clock reads the real time.
class TimedActionTest : public PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        Options->Timer1.SetEnabled(false);
        clock("0:00:00");
        Options->Data.SetDateTime(k0730);
    }
    void clock(const std::string& text) { Options->Panel2.SetCaption(text); }
    void arm(int item) { Options->Off.SetItemIndex(item); }
    // One tick of Sleep, which counts from the moment it was armed.
    void tick() { fake.loop.advance(1000); }
    bool ended() const { return fake.loop.quitRequested(); }
    Mode mode() const { return fake.media.mode(); }
};

TEST_F(TimedActionTest, ArmingShowsTheIndicatorWithTheItemAndNothingHidesItKeepingTheHint) {
    for (int item : {kPlay, kStop, kClose, kPowerOff, kMessage}) {
        arm(item);
        EXPECT_TRUE(Plor->Sleep.Enabled());
        EXPECT_TRUE(Plor->Ring.Visible());
        EXPECT_EQ(Plor->Ring.Hint(), "Таймер включён (" + Options->Off.Items()[item] + ")");
    }
    EXPECT_EQ(Plor->Ring.Hint(), "Таймер включён (Показывать сообщение)");
    arm(kNothing);
    EXPECT_FALSE(Plor->Sleep.Enabled());
    EXPECT_FALSE(Plor->Ring.Visible());
    EXPECT_EQ(Plor->Ring.Hint(), "Таймер включён (Показывать сообщение)");
    // Nothing runs any more, even at the alarm time.
    clock("7:30:00");
    Options->Off.SetItemIndex(kMessage);
    Options->Off.SetItemIndex(kNothing);
    tick();
    EXPECT_TRUE(fake.dialogs.messages.empty());

    // What the main window stores at its close is what it shows.
    Plor->Close();
    TIniFile ini(zelk::test::HostFiles(), iniPath());
    EXPECT_EQ(ini.ReadString("Ring", "Hint", "?"), "Таймер включён (Показывать сообщение)");
    EXPECT_EQ(ini.ReadString("Ring", "Visible", "?"), "0");
    EXPECT_EQ(ini.ReadString("Sleep", "Enabled", "?"), "0");
}

TEST_F(TimedActionTest, PlayRunsOnEveryTickThatSeesTheAlarmTimeAndAgainTheNextDay) {
    row("a.mp3");
    select(0);
    arm(kPlay);
    clock("7:29:59");
    tick();
    EXPECT_EQ(mode(), Mode::NotOpen);
    clock("7:30:00");
    tick();
    EXPECT_EQ(mode(), Mode::Playing);
    // A second tick within the same second of the label runs it once more.
    Plor->BStop.Click();
    tick();
    EXPECT_EQ(mode(), Mode::Playing);

    // The next day, at the same time; running never disarmed the check.
    Plor->BStop.Click();
    clock("7:30:01");
    tick();
    EXPECT_EQ(mode(), Mode::Stopped);
    clock("7:30:00");
    tick();
    EXPECT_EQ(mode(), Mode::Playing);
    EXPECT_TRUE(Plor->Sleep.Enabled());
    EXPECT_TRUE(Plor->Ring.Visible());
}

TEST_F(TimedActionTest, OnlyTheTimeOfDayOfTheStoredDateTimeCounts) {
    // Day 0, a day in 2023, and a day before day 0 (whose fraction still counts from midnight).
    for (double data : {k0730, 45000 + k0730, -1 - k0730}) {
        SCOPED_TRACE(data);
        Options->Data.SetDateTime(data);
        arm(kMessage);
        fake.dialogs.messages.clear();
        clock("7:30:00");
        tick();
        EXPECT_EQ(fake.dialogs.messages.size(), 1u);
        arm(kNothing);
    }
}

TEST_F(TimedActionTest, StopRunsOnlyWhileTheStopButtonIsEnabled) {
    // Before anything was played BStop is enabled, so the stop operation runs, and the device
    // without a file says so.
    clock("7:30:00");
    arm(kStop);
    ASSERT_TRUE(Plor->BStop.Enabled());
    tick();
    EXPECT_EQ(messages(), std::vector<std::string>{"Устройство воспроизведения не открыто"});

    row("a.mp3");
    select(0);
    Plor->BPlay.Click();
    tick();
    EXPECT_EQ(mode(), Mode::Stopped);
    // After a stop nothing happens: the device is not asked again.
    const auto log = fake.media.log;
    tick();
    EXPECT_EQ(fake.media.log, log);
}

TEST_F(TimedActionTest, MessageShowsTheTextAsItIsAtEachTickInAnInformationBox) {
    arm(kMessage);
    clock("7:30:00");
    Options->TextMess.SetText("Пора");
    // A tick that falls within the same second while the box is open opens a second box.
    fake.dialogs.whileOpen = [this] { tick(); };
    tick();
    ASSERT_EQ(fake.dialogs.messages.size(), 2u);
    for (auto& m : fake.dialogs.messages) {
        EXPECT_EQ(m.text, "Пора");
        EXPECT_EQ(m.caption, "Zelk music");
        EXPECT_EQ(m.buttons, platform::MsgButtons::OK);
        EXPECT_EQ(m.icon, platform::MsgIcon::Information);
    }
    Options->TextMess.SetText("");
    tick();
    ASSERT_EQ(fake.dialogs.messages.size(), 3u);
    EXPECT_EQ(fake.dialogs.messages.back().text, "");
}

TEST_F(TimedActionTest, ATimeChangedWhileArmedCountsFromTheNextTick) {
    arm(kMessage);
    clock("7:31:00");
    tick();
    EXPECT_TRUE(fake.dialogs.messages.empty());
    Options->Data.SetDateTime(7.0 / 24 + 31.0 / 1440);
    tick();
    EXPECT_EQ(fake.dialogs.messages.size(), 1u);
}

TEST_F(TimedActionTest, WithHoursAndMinutesOnlyEveryTickOfThatMinuteActs) {
    Options->ClockFormat = LongTimeFormat::HoursMinutes;
    Options->Data.SetDateTime(k0730 + 42.0 / 86400); // 07:30:42: the seconds are not shown
    arm(kMessage);
    clock("7:30");
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(fake.dialogs.messages.size(), 3u);
    clock("7:31");
    tick();
    EXPECT_EQ(fake.dialogs.messages.size(), 3u);
}

struct ExitCase {
    Item item;
    bool confirm;
    platform::MsgResult answer;
    int powerOffs;
    bool ends;
};

class TimedExitTest : public TimedActionTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(TimedExitTest, CloseAndPowerOffAskFirstAndARefusalKeepsThePlayerRunningAndArmed) {
    const ExitCase& c = GetParam();
    Options->ExitWindow.SetChecked(c.confirm);
    arm(c.item);
    clock("7:30:00");
    fake.dialogs.answers = {c.answer};
    tick();
    // One question at most: the exit that follows an agreed power-off does not ask again.
    EXPECT_EQ(fake.dialogs.messages.size(), c.confirm ? 1u : 0u);
    EXPECT_EQ(fake.power.requests, c.powerOffs);
    EXPECT_EQ(ended(), c.ends);
    EXPECT_TRUE(Plor->Sleep.Enabled());
    EXPECT_TRUE(Plor->Ring.Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Items, TimedExitTest,
    testing::Values(ExitCase{kClose, false, platform::MsgResult::OK, 0, true},
                    ExitCase{kClose, true, platform::MsgResult::Cancel, 0, false},
                    ExitCase{kClose, true, platform::MsgResult::OK, 0, true},
                    ExitCase{kPowerOff, false, platform::MsgResult::OK, 1, true},
                    // Asked before the request goes out: once sent, the system goes down.
                    ExitCase{kPowerOff, true, platform::MsgResult::Cancel, 0, false},
                    ExitCase{kPowerOff, true, platform::MsgResult::OK, 1, true}));

} // namespace zelk::test
