/*
 * Queues transport calls in order of arrival, folding a new one into the newest pending call when
 * both are of the same mergeable kind.
 */
#include "backends/linux/TransportQueue.h"

#include <limits>

namespace zelk::linux_backend {

namespace {

// Asking twice in a row is asking once.
bool idempotent(TransportCall c) {
    switch (c) {
    case TransportCall::Play:
    case TransportCall::Pause:
    case TransportCall::Stop:
    case TransportCall::Raise:
    case TransportCall::Quit:
        return true;
    case TransportCall::PlayPause:
    case TransportCall::Next:
    case TransportCall::Previous:
    case TransportCall::Seek:
    case TransportCall::SetPosition:
        break;
    }
    return false;
}

// Checks the range before adding, because signed overflow is undefined: with a = kMax - 5 and b =
// 10, a exceeds kMax - 10 and the result is kMax.
std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    if (b > 0 && a > kMax - b) return kMax;
    if (b < 0 && a < kMin - b) return kMin;
    return a + b;
}

} // namespace

bool TransportQueue::push(QueuedCall call) {
    if (!pending_.empty()) {
        // Only the newest entry is compared, so Play, Pause, Play stays three calls and their
        // order holds.
        QueuedCall& last = pending_.back();
        if (last.call == call.call) {
            if (idempotent(call.call)) return true;
            if (call.call == TransportCall::Seek) {
                last.us = saturatingSum(last.us, call.us);
                return true;
            }
            if (call.call == TransportCall::SetPosition) {
                last.us = call.us;
                return true;
            }
        }
    }
    // Reached only by calls that could not be merged, so a full queue still takes a mergeable
    // repeat of its last call.
    if (pending_.size() >= kMaxPending) return false;
    pending_.push_back(call);
    return true;
}

std::optional<QueuedCall> TransportQueue::pop() {
    if (pending_.empty()) return std::nullopt;
    QueuedCall call = pending_.front();
    pending_.pop_front();
    return call;
}

} // namespace zelk::linux_backend
