// Time and size conversions of the output format: exact round trips for
// real times, saturation for the absurd ones a header can claim.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "backends/audio/OutputFormat.h"

namespace zelk::audiotest {
namespace {

using audio::OutputFormat;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(AudioOutputFormat, MillisecondsSurviveTheRoundTripAtEveryRate) {
    for (int rate : {8000, 11025, 22050, 44100, 48000, 96000, 768000}) {
        SCOPED_TRACE(rate);
        const OutputFormat f{rate, 2};
        for (std::int64_t ms :
             {std::int64_t{0}, std::int64_t{1}, std::int64_t{999}, std::int64_t{1000},
              std::int64_t{123'456'789}, std::int64_t{1} << 40}) {
            EXPECT_EQ(f.framesToMs(f.msToFrames(ms)), ms) << ms;
            // The first frame at or after the time: one frame less is earlier.
            if (ms > 0) {
                EXPECT_LT(f.framesToMs(f.msToFrames(ms) - 1), ms) << ms;
            }
        }
    }
}

TEST(AudioOutputFormat, AbsurdCountsSaturateAndNegativesAreZero) {
    const OutputFormat f{44100, 2};
    EXPECT_EQ(f.msToFrames(kMax), kMax);
    EXPECT_EQ(f.msToFrames(kMax / 10), kMax);
    EXPECT_EQ(f.msToFrames(kMax / 44100 * 1000), kMax / 44100 * 1000 / 1000 * 44100);
    EXPECT_EQ(f.framesToMs(kMax), kMax / 44100 * 1000 + (kMax % 44100) * 1000 / 44100);
    EXPECT_EQ(f.msToFrames(-40), 0);
    EXPECT_EQ(f.framesToMs(-1), 0);
    EXPECT_EQ(f.framesToSamples(std::numeric_limits<std::size_t>::max() / 2 + 1),
              std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(f.framesToSamples(1000), 2000u);
    EXPECT_EQ(f.samplesToFrames(2001), 1000u);
}

} // namespace
} // namespace zelk::audiotest
