/*
 * Checks the transport rules twice from one table. The first test feeds a row's state, event, end
 * policy and playability to Step and compares the outcome. The second makes the device calls that
 * the row expects on a fake device and looks whether it ends where the outcome says. So a row has
 * to be right both as a decision and as a series of device calls. A third test, with a small table
 * of its own, holds RowAfterTheEnd and the end step to the same answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/TransportMachine.h"
#include "support/FakeEventLoop.h"
#include "support/FakeMedia.h"

namespace zelk::test {

using namespace core;
using enum PlayState;
using enum DeviceCall;
using enum VisibleEffect;
using E = TransportEvent;
using P = EndOfList;
using M = platform::MediaMode;

namespace {

// from, event, policy and playable are the arguments of Step, and to is what it must return; name
// only labels a failure.
struct Case {
    const char* name;
    TransportState from;
    TransportEvent event;
    EndOfList policy;
    // Not every path depends on it: play while paused resumes with false, and the end of a track
    // opens the next row with false, while a repeat from the last row back to row 0 turns into a
    // stop.
    bool playable;
    TransportOutcome to;
};

// Three rows, the current one second unless told.
constexpr TransportState at(PlayState p, int row = 1) {
    // Rows count from 0, so the default 1 of 3 still has a row after it: Next and the end step
    // both give 2. Cases about the end of the list start from row 2.
    return {p, row, 3};
}

// The rows serve two tests, so the calls of a new row must also work on the fake device when made
// from its starting state. Outcomes written with three values leave the fourth at its default.
const Case kCases[] = {
    {"play while stopped opens the row",
     at(Stopped),
     E::Play,
     P::Nothing,
     true,
     {at(Playing), {Open, Play}, PlayingSet, true}},
    {"play while playing opens it again",
     at(Playing),
     E::Play,
     P::Nothing,
     true,
     {at(Playing), {Open, Play}, PlayingSet, true}},
    {"play while paused resumes",
     at(Paused),
     E::Play,
     P::Nothing,
     false,
     {at(Playing), {PauseToggle}, ResumedItems, true}},
    {"play of an unplayable row leaves things be, saying why",
     at(Playing),
     E::Play,
     P::Nothing,
     false,
     {at(Playing), {}, None, true}},
    {"play with no row",
     at(Stopped, -1),
     E::Play,
     P::Nothing,
     true,
     {at(Stopped, -1), {}, None, true}},
    {"play/pause pauses",
     at(Playing),
     E::PlayPause,
     P::Nothing,
     true,
     {at(Paused), {PauseToggle}, PausedItems}},
    {"play/pause resumes",
     at(Paused),
     E::PlayPause,
     P::Nothing,
     true,
     {at(Playing), {PauseToggle}, ResumedItems}},
    {"play/pause while stopped does nothing",
     at(Stopped),
     E::PlayPause,
     P::Nothing,
     true,
     {at(Stopped), {}, None}},
    {"the pause item pauses",
     at(Playing),
     E::PlayItem,
     P::Nothing,
     true,
     {at(Paused), {PauseToggle}, PausedItemsPictured}},
    {"the pause item asks a paused device to play",
     at(Paused),
     E::PlayItem,
     P::Nothing,
     true,
     {at(Playing), {Resume}, ResumedItemsPictured}},
    {"the pause item while stopped does nothing",
     at(Stopped),
     E::PlayItem,
     P::Nothing,
     true,
     {at(Stopped), {}, None}},
    {"stop while paused",
     at(Paused),
     E::Stop,
     P::Nothing,
     true,
     {at(Stopped), {Stop, Eject}, StoppedSet}},
    {"stop while playing",
     at(Playing),
     E::Stop,
     P::Close,
     true,
     {at(Stopped), {Stop, Eject}, StoppedSet}},
    {"next plays the next row",
     at(Playing),
     E::Next,
     P::Nothing,
     true,
     {at(Playing, 2), {Open, Play}, PlayingSet, true}},
    {"next to an unplayable row moves there, saying why",
     at(Playing),
     E::Next,
     P::Nothing,
     false,
     {at(Playing, 2), {}, None, true}},
    {"next while paused moves and resumes",
     at(Paused),
     E::Next,
     P::Nothing,
     true,
     {at(Playing, 2), {PauseToggle}, ResumedItems, true}},
    {"next at the last row does nothing",
     at(Playing, 2),
     E::Next,
     P::Repeat,
     true,
     {at(Playing, 2), {}, None}},
    {"next without a row takes the first",
     at(Stopped, -1),
     E::Next,
     P::Nothing,
     true,
     {at(Playing, 0), {Open, Play}, PlayingSet, true}},
    {"back plays the row before",
     at(Stopped, 2),
     E::Back,
     P::Nothing,
     true,
     {at(Playing, 1), {Open, Play}, PlayingSet, true}},
    {"back at the first row does nothing",
     at(Playing, 0),
     E::Back,
     P::Nothing,
     true,
     {at(Playing, 0), {}, None}},
    {"the stream ends", at(Playing), E::StreamEnded, P::Nothing, true, {at(AtEnd), {}, None}},
    {"a paused stream does not end",
     at(Paused),
     E::StreamEnded,
     P::Nothing,
     true,
     {at(Paused), {}, None}},
    {"the end goes on with the next row",
     at(AtEnd),
     E::EndStep,
     P::Nothing,
     true,
     {at(Playing, 2), {Open, Play}, NextRowShown}},
    {"the end goes on with the next row even when repeating",
     at(AtEnd, 0),
     E::EndStep,
     P::Repeat,
     false,
     {at(Playing, 1), {Open, Play}, NextRowShown}},
    {"the end of the list stops",
     at(AtEnd, 2),
     E::EndStep,
     P::Nothing,
     true,
     {at(Stopped, 2), {Stop, Eject}, StoppedSet}},
    {"the end of the list goes back to the start",
     at(AtEnd, 2),
     E::EndStep,
     P::ToStart,
     true,
     {at(Stopped, 0), {Stop, Eject}, StoppedSet}},
    {"the end of the list repeats it",
     at(AtEnd, 2),
     E::EndStep,
     P::Repeat,
     true,
     {at(Playing, 0), {Open, Play}, PlayingSet, true}},
    {"a repeat whose first row cannot play stops, saying why",
     at(AtEnd, 2),
     E::EndStep,
     P::Repeat,
     false,
     {at(Stopped, 0), {Stop, Eject}, StoppedSet, true}},
    {"a repeat of an emptied list stops, saying why",
     {AtEnd, -1, 0},
     E::EndStep,
     P::Repeat,
     false,
     {{Stopped, -1, 0}, {Stop, Eject}, StoppedSet, true}},
    {"the end of the list closes the player",
     at(AtEnd, 2),
     E::EndStep,
     P::Close,
     true,
     {at(Stopped, 2), {Stop, Eject}, ClosePlayer}},
    {"no policy leaves the end as it is",
     at(AtEnd, 2),
     E::EndStep,
     static_cast<EndOfList>(-1),
     true,
     {at(AtEnd, 2), {}, None}},
    {"no end step before the end",
     at(Playing),
     E::EndStep,
     P::Nothing,
     true,
     {at(Playing), {}, None}},
};

// Adding, opening and comparing files all go through this name, so the row number alone ties a
// state to a file: row 2 is "/m/2.wav".
std::string rowFile(int row) {
    return "/m/" + std::to_string(row) + ".wav";
}

// The fake device reports Stopped once a track has run out, so AtEnd and Stopped map to the same
// mode.
M modeOf(PlayState p) {
    switch (p) {
    case Playing:
        return M::Playing;
    case Paused:
        return M::Paused;
    case Stopped:
    case AtEnd:
        break;
    }
    return M::Stopped;
}

} // namespace

TEST(TransportMachineTest, EachStateAndEventGivesItsStateDeviceCallsAndEffect) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // EXPECT goes on after a mismatch, so one run shows all wrong rows, each under its traced
        // name.
        EXPECT_EQ(Step(c.from, c.event, c.policy, c.playable), c.to);
    }
}

// The calls of every outcome, made on the fake device from the state they start in, leave
// it in the state the outcome names, on the row it names.
TEST(TransportMachineTest, TheCallsBringTheFakeDeviceToTheOutcomesState) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new clock and device for each row keep an open file or a position from leaking into
        // the next row. The device runs on this clock, so advancing it moves the track.
        FakeEventLoop clock;
        FakeMedia media(clock);
        for (int row = 0; row < 3; ++row)
            media.addFile(rowFile(row), 5000);
        // A track that played on after its row left the list is still open.
        const bool open = c.from.row >= 0 || c.from.play != Stopped;
        if (open) {
            // Row -1 has no file, so max makes it 0: the emptied list {AtEnd, -1, 0} starts with
            // the file of row 0 open and run out.
            media.open(rowFile(std::max(c.from.row, 0)));
            if (c.from.play != Stopped) media.play();
            if (c.from.play == Paused) media.pause();
            if (c.from.play == AtEnd) clock.advance(6000);
        }
        // Checks the starting point before any call is made; from a wrong start the results below
        // would mean nothing.
        ASSERT_EQ(media.mode(), open ? modeOf(c.from.play) : M::NotOpen);
        // The device's own event: its clock runs past the end.
        if (c.event == E::StreamEnded) clock.advance(6000);
        for (DeviceCall call : c.to.calls) {
            switch (call) {
            case Open:
                media.open(rowFile(c.to.state.row));
                break;
            case Play:
                media.play();
                break;
            case PauseToggle:
                // The device's pause is a toggle. From Paused it plays again, which is why
                // outcomes in Playing can consist of this one call.
                media.pause();
                break;
            case Resume:
                media.play();
                break;
            case Stop:
                media.stop();
                break;
            case Eject:
                media.eject();
                break;
            }
        }
        // Without a row the mode cannot be compared: play with row -1 leaves the device NotOpen,
        // where modeOf(Stopped) would ask for Stopped.
        if (c.to.state.row < 0) continue;
        EXPECT_EQ(media.mode(), modeOf(c.to.state.play));
        // The file follows the row only when it was opened. Next while paused goes from row 1 to 2
        // but resumes the file of row 1, and an unplayable next makes no calls, so front() needs
        // the empty check.
        if (!c.to.calls.empty() && c.to.calls.front() == Open) {
            EXPECT_EQ(media.openFile(), rowFile(c.to.state.row));
        }
    }
}

TEST(TransportMachineTest, TheRowAfterTheEndIsWhatTheEndStepPlays) {
    struct {
        int row, rows;
        EndOfList policy;
        // -1 means that no row follows. Row 2 of 3 gives 0 only with Repeat, no row at all gives
        // 0, and an empty list gives -1 even with Repeat.
        int after;
    } cases[] = {{0, 3, P::Nothing, 1},  {-1, 3, P::Close, 0}, {2, 3, P::Nothing, -1},
                 {2, 3, P::ToStart, -1}, {2, 3, P::Repeat, 0}, {2, 3, P::Close, -1},
                 {0, 0, P::Repeat, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(RowAfterTheEnd(c.row, c.rows, c.policy), c.after) << c.row << " of " << c.rows;
        const TransportState end{AtEnd, c.row, c.rows};
        const auto step = Step(end, E::EndStep, c.policy);
        if (c.after >= 0) {
            EXPECT_EQ(step.state.play, Playing);
            EXPECT_EQ(step.state.row, c.after);
        } else {
            // The state reached here differs with the policy, so the check only rules out Playing.
            EXPECT_NE(step.state.play, Playing);
        }
    }
}

} // namespace zelk::test
