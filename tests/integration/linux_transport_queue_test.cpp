/*
 * Pushes transport calls into a queue and compares what comes out, first for how neighbouring
 * repeats merge, then for how a flood is capped. The first test is a table of input and expected
 * output. The second fills one queue to its limit, takes one call out and checks that the queue
 * accepts calls again.
 */
#include "backends/linux/TransportQueue.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using zelk::linux_backend::QueuedCall;
using zelk::linux_backend::TransportCall;
using zelk::linux_backend::TransportQueue;
using C = TransportCall;

std::vector<QueuedCall> drain(TransportQueue& q) {
    std::vector<QueuedCall> out;
    // pop() gives a value that tests false once the queue is empty, which ends the loop, so the
    // queue is empty afterwards.
    while (auto c = q.pop())
        out.push_back(*c);
    return out;
}

TEST(TransportQueue, RepeatsAreFoldedIntoTheCallBeforeThem) {
    // Two seeks of kMax must give kMax, so the sum has to stop at the limit instead of wrapping.
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* what;
        std::vector<QueuedCall> in;
        std::vector<QueuedCall> out;
    } cases[] = {
        {"plays, pauses, stops, raises and quits in a row are one",
         {{C::Play},
          {C::Play},
          {C::Pause},
          {C::Pause},
          {C::Stop},
          {C::Stop},
          {C::Raise},
          {C::Raise},
          {C::Quit},
          {C::Quit}},
         {{C::Play}, {C::Pause}, {C::Stop}, {C::Raise}, {C::Quit}}},
        {"each toggle and each step counts",
         {{C::PlayPause}, {C::PlayPause}, {C::Next}, {C::Next}, {C::Previous}},
         {{C::PlayPause}, {C::PlayPause}, {C::Next}, {C::Next}, {C::Previous}}},
        {"seeks in a row add up, without overflow",
         {{C::Seek, 5}, {C::Seek, -2}, {C::Play}, {C::Seek, kMax}, {C::Seek, kMax}},
         {{C::Seek, 3}, {C::Play}, {C::Seek, kMax}}},
        {"the last position in a row wins",
         {{C::SetPosition, 10}, {C::SetPosition, 20}, {C::Seek, 1}, {C::SetPosition, 30}},
         {{C::SetPosition, 20}, {C::Seek, 1}, {C::SetPosition, 30}}},
        {"only neighbours fold",
         {{C::Play}, {C::Stop}, {C::Play}},
         {{C::Play}, {C::Stop}, {C::Play}}},
    };
    for (const Case& c : cases) {
        TransportQueue q;
        // A folded call still counts as taken: push() returns true for it too.
        for (const QueuedCall& call : c.in)
            EXPECT_TRUE(q.push(call)) << c.what;
        EXPECT_EQ(drain(q), c.out) << c.what;
    }
}

TEST(TransportQueue, AFloodIsBoundedAndTheQueueTakesCallsAgainOnceRun) {
    TransportQueue q;
    std::size_t taken = 0;
    // Next and Previous alternate, so no call matches the one before it and none can fold.
    for (int i = 0; i < 10'000; ++i)
        taken += q.push({i % 2 ? C::Next : C::Previous}) ? 1 : 0;
    EXPECT_EQ(taken, TransportQueue::kMaxPending);
    EXPECT_EQ(q.size(), TransportQueue::kMaxPending);
    // The last call held is a step, so a seek has nothing to fold into and is refused.
    EXPECT_FALSE(q.push({C::Seek, 1}));
    ASSERT_TRUE(q.pop());
    EXPECT_TRUE(q.push({C::Play}));
    // A repeat folds into the call before it, also when the queue is full.
    EXPECT_TRUE(q.push({C::Play}));
    EXPECT_EQ(q.size(), TransportQueue::kMaxPending);
    EXPECT_EQ(drain(q).back(), (QueuedCall{C::Play}));
    EXPECT_TRUE(q.empty());
}

} // namespace
