/*
 * Checks QtEventLoop with a QApplication present: early quit, repeating timers, posted work, error
 * reporting and the clock. Some tests block in run(), with guardRun() as the way out. The others
 * pump events through processEventsUntil(), so timers and posted work must also function without
 * run().
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <stdexcept>
#include <string>
#include <vector>

#include "backends/qt/QtEventLoop.h"
#include "qt_app_fixture.h"

namespace {

using zelk::qt::QtEventLoop;
using zelk::test::processEventsUntil;
using zelk::test::qtApp;

class QtEventLoopTest : public ::testing::Test {
protected:
    void SetUp() override { qtApp(); }
    // Ends a run() that hangs, so a fault fails the test instead of stalling it.
    void guardRun(int ms = 5000) {
        // The code -1 together with timedOut tells this forced end from a quit the test asked for.
        QTimer::singleShot(ms, [this] {
            timedOut = true;
            loop.quit(-1);
        });
    }
    QtEventLoop loop;
    bool timedOut = false;
};

TEST_F(QtEventLoopTest, QuitBeforeRunReturnsAtOnceWithTheCode) {
    loop.quit(3);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(loop.run(), 3);
    EXPECT_LT(clock.elapsed(), 1000);
    // Only once: the next run runs.
    guardRun(50);
    // Here the guard is the expected end: -1 shows that the earlier 3 was used up by the first
    // run.
    EXPECT_EQ(loop.run(), -1);
    EXPECT_TRUE(timedOut);
}

TEST_F(QtEventLoopTest, TimerRepeatsUntilStoppedFromItsOwnTick) {
    guardRun();
    int ticks = 0;
    zelk::platform::EventLoop::TimerId id = -1;
    const std::int64_t start = loop.nowMs();
    std::int64_t firstTick = -1;
    // id is captured by reference because startTimer() returns it only after the lambda is made;
    // the first tick comes later, from the loop.
    id = loop.startTimer(20, [&] {
        if (firstTick < 0) firstTick = loop.nowMs() - start;
        if (++ticks == 3) {
            loop.stopTimer(id);
            loop.post([&] { loop.quit(7); });
        }
    });
    EXPECT_EQ(loop.run(), 7);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(ticks, 3);
    // One less than the 20 ms interval, as whole milliseconds can round the wait down.
    EXPECT_GE(firstTick, 19);
    // Stopped for good.
    processEventsUntil([] { return false; }, 80);
    EXPECT_EQ(ticks, 3);
}

TEST_F(QtEventLoopTest, PostedWorkRunsInOrderAfterWhatIsQueued) {
    std::vector<int> order;
    loop.post([&] { order.push_back(1); });
    loop.post([&] {
        order.push_back(2);
        // Posted while 2 is running, when 3 is already queued, so 4 comes last.
        loop.post([&] { order.push_back(4); });
    });
    loop.post([&] { order.push_back(3); });
    EXPECT_TRUE(processEventsUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(QtEventLoopTest, ErrorsOfTicksAndWorkGoToTheHandlerAndTheLoopGoesOn) {
    std::vector<std::string> errors;
    loop.setErrorHandler([&](const std::string& e) { errors.push_back(e); });
    loop.post([] { throw std::runtime_error("posted failed"); });
    int ticks = 0;
    auto id = loop.startTimer(5, [&] {
        ++ticks;
        throw std::runtime_error("tick failed");
    });
    EXPECT_TRUE(processEventsUntil([&] { return ticks >= 2; }));
    loop.stopTimer(id);
    // One error from the posted work and at least two from the ticks.
    ASSERT_GE(errors.size(), 3u);
    EXPECT_EQ(errors[0], "posted failed");
    EXPECT_EQ(errors[1], "tick failed");
}

TEST_F(QtEventLoopTest, ClockIsMonotonicMilliseconds) {
    const auto a = loop.nowMs();
    processEventsUntil([] { return false; }, 30);
    const auto b = loop.nowMs();
    EXPECT_GE(b - a, 25);
    EXPECT_LT(b - a, 2000);
}

} // namespace
