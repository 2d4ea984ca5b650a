#pragma once
#include <cstdint>
#include <vector>

#include "core/EndOfList.h"

namespace zelk::core {

// The transport as the player sees it: the device's state, the current row (the list's
// selection, -1 for none) and how many rows the list has.
enum class PlayState : std::uint8_t { Stopped, Playing, Paused, AtEnd };

struct TransportState {
    PlayState play = PlayState::Stopped;
    int row = -1;
    int rows = 0;
    constexpr bool operator==(const TransportState&) const = default;
};

enum class TransportEvent : std::uint8_t {
    Play,        // the play button; with a row that cannot be played it only resumes
    PlayPause,   // the play/pause rule
    PlayItem,    // the pause item of either menu: a paused track is asked to play
    Stop,        // the stop button
    Next,        // the next button
    Back,        // the previous button
    StreamEnded, // the device played the last sample
    EndStep,     // the end-of-track step: the next row or the end-of-list policy
};

// What the device is asked, in order.
// Resume: a paused device asked to play, nothing opened or cued.
enum class DeviceCall : std::uint8_t { Open, Play, PauseToggle, Resume, Stop, Eject };

// What the windows show after it.
enum class VisibleEffect : std::uint8_t {
    None,
    PlayingSet,   // the row's caption, the transport enabled, the tray hint "playing"
    NextRowShown, // the row's caption and the list's counter; the playing set is already shown
    PausedItems,  // the pause items say "Воспроизвести", the tray hint "paused"
    ResumedItems, // the pause items say "Пауза", the tray hint "playing"
    PausedItemsPictured,  // the same as PausedItems, and the items' pictures follow
    ResumedItemsPictured, // the same as ResumedItems, and the items' pictures follow
    StoppedSet,           // the player's name, the transport disabled, the time at zero
    ClosePlayer,          // the stopped set, then the program's close
};

struct TransportOutcome {
    TransportState state;
    std::vector<DeviceCall> calls;
    VisibleEffect effect = VisibleEffect::None;
    // The row went through the play button: the boxes of its checks belong to this outcome.
    bool throughPlayButton = false;
    bool operator==(const TransportOutcome&) const = default;
};

// The transport's rules, without windows or a device. `playable`: the current row (for
// Play) passes the play button's checks (selected, present, supported).
TransportOutcome Step(const TransportState& s, TransportEvent e, EndOfList policy,
                      bool playable = true);

// The row the end-of-track step goes on with after `row` in a list of `rows`, or -1 when it
// stops there (what a device told ahead of time would play next).
int RowAfterTheEnd(int row, int rows, EndOfList policy);

} // namespace zelk::core
