#include <gtest/gtest.h>

#include <cstdint>
#include <stop_token>
#include <vector>

#include "backends/audio/SampleQueue.h"

namespace zelk {
namespace {

constexpr int kChannels = 2;
constexpr std::int16_t kLevel = 1000;
constexpr std::size_t kBuffer = 2048; // frames per fill

// A queue holding `frames` frames of one level, the end found after them, playing.
std::uint64_t loaded(audio::SampleQueue& queue, std::size_t frames) {
    queue.configure(kChannels, 4 * frames, frames);
    const std::uint64_t generation = queue.restart(0, false, true);
    const std::vector<std::int16_t> samples(frames * kChannels, kLevel);
    std::stop_source stop;
    EXPECT_TRUE(queue.push(generation, samples, stop.get_token()));
    queue.markEnd(generation, static_cast<std::int64_t>(frames));
    queue.setPlaying(true);
    return generation;
}

std::vector<std::int16_t> fill(audio::SampleQueue& queue, std::int64_t latencyFrames) {
    std::vector<std::int16_t> out(kBuffer * kChannels);
    queue.fill(out, latencyFrames);
    return out;
}

// An output that calls back seldom tells between its callbacks what it still
// holds; the buffers played meanwhile count as heard, the last one only
// once nothing is held, and then the end has been heard.
TEST(AudioSampleQueue, WhatTheOutputHoldsBetweenCallbacksMovesThePositionToTheEnd) {
    audio::SampleQueue queue;
    loaded(queue, 2 * kBuffer);
    fill(queue, kBuffer);
    fill(queue, 2 * kBuffer); // neither heard yet
    EXPECT_EQ(queue.snapshot().position, 0);

    const struct {
        std::int64_t held;
        std::int64_t position;
        bool finished;
    } cases[] = {
        {2 * kBuffer, 0, false}, {kBuffer + 1, 0, false}, {kBuffer, kBuffer, false},
        {1, kBuffer, false},     {0, 2 * kBuffer, true},
    };
    for (const auto& c : cases) {
        const auto snap = queue.snapshot(c.held);
        EXPECT_EQ(snap.position, c.position) << "held " << c.held;
        EXPECT_EQ(snap.finished, c.finished) << "held " << c.held;
    }
    // Asking changes nothing.
    EXPECT_EQ(queue.snapshot().position, 0);
}

// A device that plays out what it holds at a pause counts it heard then and
// comes back in with a ramp; one that keeps it (a corked stream) hears it
// after the resume, and the audio goes on without a ramp in its middle.
TEST(AudioSampleQueue, WhatAPausedOutputKeepsIsHeardAfterTheResume) {
    for (const bool keeps : {false, true}) {
        SCOPED_TRACE(keeps ? "kept" : "played out");
        audio::SampleQueue queue;
        loaded(queue, 3 * kBuffer);
        fill(queue, kBuffer); // heard once another buffer has followed it
        queue.setPlaying(false, keeps);
        EXPECT_EQ(queue.snapshot().position, keeps ? 0 : std::int64_t{kBuffer});
        queue.setPlaying(true);
        const auto next = fill(queue, kBuffer);
        EXPECT_EQ(next.front(), keeps ? kLevel : 0);
        EXPECT_EQ(queue.snapshot().position, kBuffer);
    }
}

} // namespace
} // namespace zelk
