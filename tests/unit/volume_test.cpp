/*
 * Checks the way from the volume bar to the output level: stored value, presets, steps, clicks on
 * the bar and mute. The bar runs from 0 to 65350, and the level carries the bar's value in both
 * 16-bit halves. A change of the bar sets the level through its change event, so the cases count
 * the fake output's calls as well as reading the last level. Mute parks the old volume in the text
 * of SoundVolume, where "0" means not muted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "unit/playback_fixture.h"

namespace zelk::test {

namespace {
const std::string TrayMuted = "Zelk music player ver. 3.0: Отключен звук";
}

class VolumeTest : public PlayerFixture {
protected:
    std::uint32_t level() const { return fake.output.level(); }
    size_t levelCalls() const { return fake.output.history.size(); }
    // The click itself carries no coordinates, so the fake pointer is first placed over the bar, x
    // pixels right of its left edge on the screen.
    void clickBarAt(int x) {
        int left = 0, top = 0;
        Plor->SoundPos.ClientOrigin(left, top);
        fake.desktop.cursor = {left + x, top + 2};
        Plor->SoundPos.UserClick();
    }
};

TEST_F(VolumeTest, StoredVolumeIsReadClampedAndReachesTheOutput) {
    // The case without a stored value must stay first, because later ones leave an ini file
    // behind. 32675 is 0x7FA3, which repeated in both halves gives 0x7FA37FA3; 70000 is cut to
    // 65350 and -5 to 0.
    struct {
        std::optional<const char*> stored;
        int bar;
        std::uint32_t level;
    } cases[] = {
        {std::nullopt, 32675, 0x7FA37FA3},
        {"0", 0, 0}, // the bar does not change, the creation handler still sets it
        {"70000", 65350, 0xFF46FF46},
        {"-5", 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("none"));
        if (c.stored) writeFile(iniPath(), std::string("[SoundPos]\nProgress=") + *c.stored + "\n");
        // Emptied before the start, so that a non-empty history proves this very start set the
        // level.
        fake.output.history.clear();
        start();
        EXPECT_EQ(Plor->SoundPos.Progress(), c.bar);
        EXPECT_EQ(level(), c.level);
        EXPECT_FALSE(fake.output.history.empty());
        EXPECT_EQ(Plor->SoundVolume.Text(), "0");
        app->DestroyForms();
        app.reset();
    }
}

TEST_F(VolumeTest, PresetsSetTheLevelDirectlyThenTheBar) {
    // The bars are quarters of 65350 with the fraction dropped: three quarters are 49012.5, kept
    // as 49012. Each value appears under two menu items that must act alike.
    struct {
        TMenuItem* TPlor::*item;
        int bar;
        std::uint32_t level;
    } cases[] = {
        {&TPlor::AA7, 65350, 0xFF46FF46},  {&TPlor::BB6, 49012, 0xBF74BF74},
        {&TPlor::AA9, 32675, 0x7FA37FA3},  {&TPlor::BB8, 16337, 0x3FD13FD1},
        {&TPlor::AA11, 0, 0x00000000},     {&TPlor::BB5, 65350, 0xFF46FF46},
        {&TPlor::AA8, 49012, 0xBF74BF74},  {&TPlor::BB7, 32675, 0x7FA37FA3},
        {&TPlor::AA10, 16337, 0x3FD13FD1}, {&TPlor::BB9, 0, 0x00000000},
    };
    start();
    for (auto& c : cases) {
        SCOPED_TRACE(c.bar);
        // A value that no preset uses, so the first click surely changes the bar and the count of
        // two holds even for the preset 0.
        Plor->SoundPos.SetProgress(1234);
        size_t before = levelCalls();
        (Plor->*c.item)->Click();
        EXPECT_EQ(Plor->SoundPos.Progress(), c.bar);
        EXPECT_EQ(level(), c.level);
        EXPECT_EQ(levelCalls(), before + 2); // direct, then the bar's change
        // Again: the bar holds the value already, so only the direct call.
        (Plor->*c.item)->Click();
        EXPECT_EQ(levelCalls(), before + 3);
        EXPECT_EQ(level(), c.level);
    }
}

TEST_F(VolumeTest, StepsClampAtTheEndsAndDoNothingThere) {
    // 64000 + 3267 would be 67267 and stops at 65350; 1000 - 3267 would be negative and stops at
    // 0.
    struct {
        int from;
        bool up;
        int step;
        int to;
    } cases[] = {
        {64000, true, 3267, 65350}, {65350, true, 3267, 65350}, {1000, false, 3267, 0},
        {0, false, 3267, 0},        {32675, true, 1633, 34308}, {32675, false, 8168, 24507},
    };
    start();
    for (auto& c : cases) {
        SCOPED_TRACE(c.from);
        Plor->SoundPos.SetProgress(c.from);
        // Counted after the bar is placed, since placing it can set the level too.
        size_t before = levelCalls();
        if (c.up)
            Plor->VolumeStepUp(c.step);
        else
            Plor->VolumeStepDown(c.step);
        EXPECT_EQ(Plor->SoundPos.Progress(), c.to);
        EXPECT_EQ(levelCalls(), before + (c.to != c.from ? 1 : 0));
        // Multiplying by 65537, which is 0x10001, copies the 16-bit value into both halves.
        EXPECT_EQ(level(), static_cast<std::uint32_t>(c.to) * 65537u);
    }
}

TEST_F(VolumeTest, ClickSetsTheValueUnderThePointer) {
    // The results inside the bar fit x * 65350 / 83 with the fraction dropped: 41 gives 32281.3,
    // so 32281. Positions beyond either end give the end value.
    struct {
        int x;
        int bar;
    } cases[] = {{41, 32281}, {0, 0}, {82, 64562}, {120, 65350}, {-7, 0}};
    start();
    for (auto& c : cases) {
        SCOPED_TRACE(c.x);
        clickBarAt(c.x);
        EXPECT_EQ(Plor->SoundPos.Progress(), c.bar);
        EXPECT_EQ(level(), static_cast<std::uint32_t>(c.bar) * 65537u);
    }
}

TEST_F(VolumeTest, MuteKeepsTheVolumeAndUnmuteRestoresItWithTheStateHint) {
    // The states build on each other in one running player: pausing needs the playing case before
    // it, so the order matters.
    struct {
        const char* state;
        void (*enter)();
        std::string hint;
    } cases[] = {
        {"nothing loaded", [] {}, "Zelk music player ver. 3.0"},
        {"playing", [] { Plor->BPlay.Click(); }, "Zelk music player ver. 3.0: Воспроизведение"},
        {"paused", [] { Plor->BPause.Click(); }, "Zelk music player ver. 3.0: Пауза"},
        {"stopped", [] { Plor->BStop.Click(); }, "Zelk music player ver. 3.0"},
    };
    startAndLoad();
    addItem(track("a.wav"));
    PlayList->ListView1.SetItemIndex(0);
    for (auto& c : cases) {
        SCOPED_TRACE(c.state);
        c.enter();
        // Set anew for each state, so that the parked and the restored volume are known.
        Plor->SoundPos.SetProgress(40000);
        Plor->MuteToggle();
        EXPECT_EQ(Plor->SoundVolume.Text(), "40000");
        EXPECT_EQ(Plor->SoundPos.Progress(), 0);
        EXPECT_EQ(level(), 0u);
        EXPECT_EQ(Plor->Tray.Hint(), TrayMuted);
        Plor->MuteToggle();
        EXPECT_EQ(Plor->SoundVolume.Text(), "0");
        EXPECT_EQ(Plor->SoundPos.Progress(), 40000);
        EXPECT_EQ(level(), 40000u * 65537u);
        EXPECT_EQ(Plor->Tray.Hint(), c.hint);
    }
}

// Muting parks the bar's value, and at zero that is "0", the same text that means not muted. The
// second toggle therefore mutes again instead of restoring.
TEST_F(VolumeTest, MutingAtZeroStaysUnmutedSoTheNextToggleMutesAgain) {
    start();
    Plor->S0Execute();
    Plor->MuteToggle();
    EXPECT_EQ(Plor->SoundVolume.Text(), "0");
    EXPECT_EQ(Plor->Tray.Hint(), TrayMuted);
    // Overwritten so that the check below proves the second toggle wrote the muted hint itself.
    Plor->Tray.SetHint("other");
    Plor->MuteToggle();
    EXPECT_EQ(Plor->SoundVolume.Text(), "0");
    EXPECT_EQ(Plor->SoundPos.Progress(), 0);
    EXPECT_EQ(Plor->Tray.Hint(), TrayMuted);
}

} // namespace zelk::test
