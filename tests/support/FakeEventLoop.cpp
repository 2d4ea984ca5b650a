#include "support/FakeEventLoop.h"

#include <algorithm>
#include <limits>

namespace zelk::test {

platform::EventLoop::TimerId FakeEventLoop::startTimer(int intervalMs, std::function<void()> tick) {
    TimerId id = next_++;
    timers_[id] = Timer{intervalMs, now_ + intervalMs, std::move(tick)};
    return id;
}

void FakeEventLoop::stopTimer(TimerId id) {
    timers_.erase(id);
}

int FakeEventLoop::run() {
    // Headless runs drive the clock themselves; run() only drains posted work.
    runPosted();
    return quitCode_;
}

void FakeEventLoop::runPosted() {
    while (!posted_.empty()) {
        auto work = std::move(posted_.front());
        posted_.pop_front();
        work();
    }
}

void FakeEventLoop::advance(std::int64_t ms) {
    const std::int64_t end = now_ + ms;
    runPosted();
    for (;;) {
        TimerId dueId = 0;
        std::int64_t dueAt = std::numeric_limits<std::int64_t>::max();
        for (auto& [id, t] : timers_)
            if (t.due < dueAt) {
                dueAt = t.due;
                dueId = id;
            }
        if (dueId == 0 || dueAt > end) break;
        now_ = dueAt;
        auto it = timers_.find(dueId);
        it->second.due += it->second.interval;
        auto tick = it->second.tick; // the tick may stop its own timer
        tick();
        runPosted();
    }
    // A nested advance (from inside a box) may already have gone further.
    now_ = std::max(now_, end);
}

} // namespace zelk::test
