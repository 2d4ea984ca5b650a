#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>

#include "platform/EventLoop.h"

namespace zelk::test {

// A loop on a virtual clock: advance(ms) fires every due timer in order.
class FakeEventLoop : public platform::EventLoop {
public:
    TimerId startTimer(int intervalMs, std::function<void()> tick) override;
    void stopTimer(TimerId id) override;
    void post(std::function<void()> work) override { posted_.push_back(std::move(work)); }
    int run() override;
    void quit(int exitCode) override {
        quitCode_ = exitCode;
        quitRequested_ = true;
    }
    std::int64_t nowMs() const override { return now_; }

    // Moves the clock on, firing due timers and posted work as it goes.
    void advance(std::int64_t ms);
    void runPosted();
    bool quitRequested() const { return quitRequested_; }
    int activeTimers() const { return static_cast<int>(timers_.size()); }

private:
    struct Timer {
        int interval;
        std::int64_t due;
        std::function<void()> tick;
    };
    std::map<TimerId, Timer> timers_;
    std::deque<std::function<void()>> posted_;
    TimerId next_ = 1;
    std::int64_t now_ = 0;
    bool quitRequested_ = false;
    int quitCode_ = 0;
};

} // namespace zelk::test
