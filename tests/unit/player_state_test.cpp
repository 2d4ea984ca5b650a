/*
 * Checks the observable player state on its own, without windows or media. Watchers are called
 * within the setter, before it returns, and only when a value differs from the one held. Observe
 * hands back a handle, and the watch lasts as long as that handle does. The position is asked from
 * a source function and reads 0 until a file is open.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/PlayerState.h"

namespace zelk::test {

using core::PlayerState;
using core::PlayStatus;

// Each setter tells its watchers once when it changes something, and not at all when not.
TEST(PlayerStateTest, WatchersAreToldOfChangesOnly) {
    PlayerState state;
    int told = 0;
    const PlayerState::Watch watch = state.Observe([&] { ++told; });
    struct Case {
        const char* name;
        std::function<void()> set;
        bool changes;
    };
    // All cases share one state, so their order matters: "length only" is a change just because
    // 990 follows the 1000 set before it.
    const Case cases[] = {
        {"transport", [&] { state.SetTransport(PlayStatus::Playing, true, true); }, true},
        {"same transport", [&] { state.SetTransport(PlayStatus::Playing, true, true); }, false},
        {"loaded only", [&] { state.SetTransport(PlayStatus::Playing, true, false); }, true},
        {"track", [&] { state.SetTrack("/m/a.mp3", 1000); }, true},
        {"same track", [&] { state.SetTrack("/m/a.mp3", 1000); }, false},
        {"length only", [&] { state.SetTrack("/m/a.mp3", 990); }, true},
        {"rows", [&] { state.SetRows(0, 3); }, true},
        {"selection only", [&] { state.SetRows(2, 3); }, true},
        {"same rows", [&] { state.SetRows(2, 3); }, false},
        {"volume", [&] { state.SetVolume(100); }, true},
        {"same volume", [&] { state.SetVolume(100); }, false},
        {"policy", [&] { state.SetPolicy(EndOfList::Repeat); }, true},
        {"same policy", [&] { state.SetPolicy(EndOfList::Repeat); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = told;
        c.set();
        EXPECT_EQ(told - before, c.changes ? 1 : 0);
    }
    // What the cases leave behind: the last value given to each setter, such as row 2 of 3 and
    // length 990.
    const core::PlayerSnapshot expected{
        PlayStatus::Playing, true, false, 2, 3, "/m/a.mp3", 990, 100, EndOfList::Repeat};
    EXPECT_EQ(state.Now(), expected);
}

TEST(PlayerStateTest, APositionIsReadOnlyWhileAFileIsOpen) {
    PlayerState state;
    EXPECT_EQ(state.PositionMs(), 0) << "no source yet";
    state.SetPositionSource([] { return std::int64_t{4200}; });
    EXPECT_EQ(state.PositionMs(), 0);
    state.SetTransport(PlayStatus::Stopped, true, false);
    EXPECT_EQ(state.PositionMs(), 4200) << "stopped, still open";
}

TEST(PlayerStateTest, AWatchDroppedIsToldNothingAndOthersStillAre) {
    PlayerState state;
    int first = 0;
    int second = 0;
    PlayerState::Watch a = state.Observe([&] { ++first; });
    // A watcher may drop its own watch while told.
    PlayerState::Watch b;
    // Declared before it is assigned, so the lambda can capture it by reference and reset it from
    // inside its own call.
    b = state.Observe([&] {
        ++second;
        b.reset();
    });
    // Both volumes are changes: the first watcher counts 2, the second drops itself at volume 1
    // and stays at 1.
    state.SetVolume(1);
    state.SetVolume(2);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    a.reset();
    state.SetVolume(3);
    EXPECT_EQ(first, 2);
}

} // namespace zelk::test
