#pragma once
#include <cstdint>
#include <functional>

namespace zelk::platform {

// The one user-interface loop. Timers and posted work run on it, one at a time.
class EventLoop {
public:
    using TimerId = int;
    virtual ~EventLoop() = default;

    // A repeating timer; the first tick comes intervalMs after this call.
    virtual TimerId startTimer(int intervalMs, std::function<void()> tick) = 0;
    virtual void stopTimer(TimerId id) = 0;
    // Runs the work on the loop, after what is already queued.
    virtual void post(std::function<void()> work) = 0;
    // Runs until quit(); returns the exit code.
    virtual int run() = 0;
    virtual void quit(int exitCode) = 0;
    // Milliseconds on the loop's clock (monotonic; virtual in tests).
    virtual std::int64_t nowMs() const = 0;
};

} // namespace zelk::platform
