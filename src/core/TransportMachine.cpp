#include "core/TransportMachine.h"

namespace zelk::core {

namespace {

using enum PlayState;
using enum DeviceCall;
using enum VisibleEffect;

TransportOutcome same(const TransportState& s) {
    return {s, {}, None};
}

// The play button: resumes a paused track, else opens the current row when it can.
TransportOutcome play(TransportState s, bool playable) {
    if (s.play == Paused) {
        s.play = Playing;
        return {s, {PauseToggle}, ResumedItems, true};
    }
    if (!playable || s.row < 0) return {s, {}, None, true};
    s.play = Playing;
    return {s, {Open, Play}, PlayingSet, true};
}

TransportOutcome stop(TransportState s, VisibleEffect effect = StoppedSet) {
    s.play = Stopped;
    return {s, {Stop, Eject}, effect};
}

} // namespace

int RowAfterTheEnd(int row, int rows, EndOfList policy) {
    if (row < rows - 1) return row + 1;
    return policy == EndOfList::Repeat && rows > 0 ? 0 : -1;
}

TransportOutcome Step(const TransportState& s, TransportEvent e, EndOfList policy, bool playable) {
    switch (e) {
    case TransportEvent::Play:
        return play(s, playable);
    case TransportEvent::PlayPause:
        if (s.play == Playing) return {{Paused, s.row, s.rows}, {PauseToggle}, PausedItems};
        if (s.play == Paused) return {{Playing, s.row, s.rows}, {PauseToggle}, ResumedItems};
        return same(s);
    case TransportEvent::PlayItem:
        if (s.play == Playing) return {{Paused, s.row, s.rows}, {PauseToggle}, PausedItemsPictured};
        if (s.play == Paused) return {{Playing, s.row, s.rows}, {Resume}, ResumedItemsPictured};
        return same(s);
    case TransportEvent::Stop:
        return stop(s);
    case TransportEvent::Next:
    case TransportEvent::Back: {
        const int row = e == TransportEvent::Next ? s.row + 1 : s.row - 1;
        // No wrap: nothing at either end (with no selection Next takes the first row).
        if (row < 0 || row >= s.rows) return same(s);
        return play({s.play, row, s.rows}, playable);
    }
    case TransportEvent::StreamEnded:
        if (s.play != Playing) return same(s);
        return {{AtEnd, s.row, s.rows}, {}, None};
    case TransportEvent::EndStep: {
        if (s.play != AtEnd) return same(s);
        const int next = RowAfterTheEnd(s.row, s.rows, policy);
        if (s.row < s.rows - 1) {
            // Opened unchecked and quietly; the playing set is already shown.
            return {{Playing, next, s.rows}, {Open, Play}, NextRowShown};
        }
        switch (policy) {
        case EndOfList::Nothing:
            return stop(s);
        case EndOfList::ToStart:
            return stop({s.play, s.rows > 0 ? 0 : s.row, s.rows});
        case EndOfList::Repeat: {
            TransportState first{Stopped, next, s.rows};
            auto started = play(first, playable);
            // A first row that cannot play ends the list, after the play button's boxes.
            if (started.state.play != Playing) {
                auto stopped = stop(first);
                stopped.throughPlayButton = true;
                return stopped;
            }
            return started;
        }
        case EndOfList::Close:
            return stop(s, ClosePlayer);
        }
        return same(s);
    }
    }
    return same(s);
}

} // namespace zelk::core
