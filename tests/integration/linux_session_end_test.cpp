/*
 * Checks how SignalSessionEnd turns SIGTERM, SIGHUP and a session manager's commit request into
 * one save and, for signals, a quit. The tests raise real signals in their own process and count
 * the two callbacks. A signal is only noted when it arrives; saving and quitting follow once the
 * event loop turns, so each test has to turn it.
 */
#include "backends/linux/SignalSessionEnd.h"
#include "qt_app_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace {

using zelk::linux_backend::SignalSessionEnd;
using zelk::test::processEventsUntil;

// Gives a later signal the time to be seen, when the check is that nothing happens.
void settle() {
    // The condition never holds, so this turns the loop for the full 200 ms.
    processEventsUntil([] { return false; }, 200);
}

class SessionEndTest : public ::testing::Test {
protected:
    void SetUp() override { zelk::test::qtApp(); }

    // Captured by reference in the callbacks; the fixture is built anew for each test, so both
    // start at 0.
    int saves = 0;
    int quits = 0;
};

class SessionEndSignalTest : public SessionEndTest, public ::testing::WithParamInterface<int> {};

TEST_P(SessionEndSignalTest, SignalSavesOnTheLoopOnceThenQuits) {
    SignalSessionEnd session(&zelk::test::qtApp(), [&] { ++quits; });
    session.onSessionEnd([&] { ++saves; });

    // raise() returns only after the handler has run in this thread, so the count of 0 checked
    // next is the handler's doing and not a matter of timing.
    ASSERT_EQ(::raise(GetParam()), 0);
    EXPECT_EQ(saves, 0) << "the signal handler itself does no work";
    ASSERT_TRUE(processEventsUntil([&] { return quits == 1; }));
    EXPECT_EQ(saves, 1);

    // The other kind (logind sends SIGHUP after SIGTERM) adds nothing.
    ::raise(GetParam() == SIGTERM ? SIGHUP : SIGTERM);
    settle();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(quits, 1);
}

// Whatever holds the first (here a loop that never turns), a second signal of
// the same kind ends the process as if nobody listened.
TEST_P(SessionEndSignalTest, ASecondSignalOfTheSameKindEndsTheProcessAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int signal = GetParam();
    // The body runs in a child process, so the signal kills that child and not the test run. The
    // other kind is raised in between to show that it does not count as the second. If the last
    // raise did not kill, _Exit(0) would end the child normally and the check would fail.
    EXPECT_EXIT(
        {
            SignalSessionEnd session(nullptr, [] {});
            session.onSessionEnd([] {});
            ::raise(signal);
            ::raise(signal == SIGTERM ? SIGHUP : SIGTERM);
            ::raise(signal);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(signal), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndSignalTest, ::testing::Values(SIGTERM, SIGHUP));

TEST_F(SessionEndTest, CommitRequestSavesAndKeepsRunningALaterSignalOnlyQuits) {
    SignalSessionEnd session(nullptr, [&] { ++quits; });
    session.onSessionEnd([&] { ++saves; });

    // Saves before it returns, with no turn of the loop.
    session.commitRequested();
    EXPECT_EQ(saves, 1);
    settle();
    EXPECT_EQ(quits, 0);
    session.commitRequested();
    EXPECT_EQ(saves, 1);

    ::raise(SIGTERM);
    // The save was already spent on the commit request, so the signal adds the quit alone.
    ASSERT_TRUE(processEventsUntil([&] { return quits == 1; }));
    EXPECT_EQ(saves, 1);
}

TEST_F(SessionEndTest, FailingSaveStillQuits) {
    SignalSessionEnd session(nullptr, [&] { ++quits; });
    session.onSessionEnd([&] {
        // Counted before the throw, so 1 means the save was tried once and not repeated after
        // failing.
        ++saves;
        throw std::runtime_error("Не удаётся записать файл /ro/zelkmusic.INI");
    });
    ::raise(SIGTERM);
    ASSERT_TRUE(processEventsUntil([&] { return quits == 1; }));
    EXPECT_EQ(saves, 1);
}

TEST_F(SessionEndTest, OnlyOneAtATimeAndTheOldDispositionsComeBack) {
    // With a null new action, sigaction only reads the current one.
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        SignalSessionEnd session(nullptr, [] {});
        EXPECT_THROW(SignalSessionEnd(nullptr, [] {}), std::logic_error);
        struct sigaction during {};
        ::sigaction(SIGTERM, nullptr, &during);
        // Read after the refused second object, so its failed construction has not put the old
        // handler back.
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);

    // The first object is gone, so a new one may be made, and it must work like the first.
    SignalSessionEnd again(nullptr, [&] { ++quits; });
    ::raise(SIGHUP);
    EXPECT_TRUE(processEventsUntil([&] { return quits == 1; }));
}

} // namespace
