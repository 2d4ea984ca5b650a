#pragma once
#include <algorithm>
#include <bit>

namespace zelk::audio {

// About this many output buffers a second. The output thread wakes once per
// buffer, and a seek is heard at the next one: half a buffer's wait on
// average (SDL 2 has no call that brings the next callback forward), so
// this one number trades wake-ups for seek latency.
inline constexpr int kOutputBuffersPerSecond = 20;

// Frames per output buffer at this rate: a power of two, because SDL's
// dummy, disk and ALSA drivers round any other size up and keep what our
// callback gave beyond it in a queue of their own, where a seek would leave
// stale audio and the latency would be more than one buffer.
constexpr int outputBufferFrames(int rate) {
    return static_cast<int>(
        std::bit_floor(static_cast<unsigned>(std::max(rate / kOutputBuffersPerSecond, 64))));
}

} // namespace zelk::audio
