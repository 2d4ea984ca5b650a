#include <gtest/gtest.h>

#include "backends/qt/MarqueeSteps.h"

namespace {

using zelk::qt::MarqueeSteps;

// A pixel every 30 ms from 1000 ms on, repeating every 300 pixels: where the
// text stands, and how long until it moves.
TEST(MarqueeSteps, OffsetFollowsTheClockAndWrapsAtThePeriod) {
    const MarqueeSteps steps{1000, 30, 300};
    struct Case {
        std::int64_t now;
        int offset, untilNext;
    } cases[] = {
        {0, 0, 30},    // before its start it stands at the start
        {1000, 0, 30}, // started
        {1029, 0, 1},  // a step takes the whole delay
        {1030, 1, 30}, // one pixel on
        {1000 + 299 * 30, 299, 30},
        {1000 + 300 * 30, 0, 30}, // round: the start again
        {1000 + 301 * 30 + 7, 1, 23},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(steps.offsetAt(c.now), c.offset) << c.now;
        EXPECT_EQ(steps.untilNextStep(c.now), c.untilNext) << c.now;
    }
}

} // namespace
