#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace zelk::linux_backend {

// What a bus client may ask of the player that runs through the player's
// own commands (and may raise a box there).
enum class TransportCall {
    PlayPause,
    Play,
    Pause,
    Stop,
    Next,
    Previous,
    Seek,
    SetPosition,
    Raise,
    Quit
};

struct QueuedCall {
    TransportCall call;
    // The offset of Seek or the target of SetPosition, in microseconds.
    std::int64_t us = 0;
    bool operator==(const QueuedCall&) const = default;
};

// Calls answered at once and run later from the loop. A flood of them must
// neither hold the loop nor grow without end: a call that repeats the one
// before it adds nothing (Play, Pause, Stop, Raise, Quit), seeks in a row are
// one seek, the last position in a row wins, and past kMaxPending the rest
// is dropped.
class TransportQueue {
public:
    static constexpr std::size_t kMaxPending = 32;

    // False when the call was dropped because the queue is full.
    bool push(QueuedCall call);
    std::optional<QueuedCall> pop();
    bool empty() const { return pending_.empty(); }
    std::size_t size() const { return pending_.size(); }

private:
    std::deque<QueuedCall> pending_;
};

} // namespace zelk::linux_backend
