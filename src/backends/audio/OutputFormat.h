#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>

namespace zelk::audio {

// a * b / c for a >= 0, b >= 0, c > 0, rounded down or up, at most INT64_MAX.
constexpr std::int64_t scaleSaturated(std::int64_t a, std::int64_t b, std::int64_t c, bool up) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    if (a <= 0 || b <= 0 || c <= 0) return 0;
    const std::int64_t whole = a / c;
    const std::int64_t rest = a % c; // rest * b stays small: b and c are rates or 1000
    std::int64_t result = 0;
    if (__builtin_mul_overflow(whole, b, &result)) return kMax;
    const std::int64_t part = (rest * b + (up ? c - 1 : 0)) / c;
    if (__builtin_add_overflow(result, part, &result)) return kMax;
    return result;
}

// What the sound output takes: interleaved signed 16-bit samples at this
// rate. Track times are counted in frames of this rate. Every conversion
// saturates (a header may claim any duration) and takes negatives as 0.
struct OutputFormat {
    int rate = 44100;
    int channels = 2;

    // Whole milliseconds already reached by a frame count (cut toward zero).
    constexpr std::int64_t framesToMs(std::int64_t frames) const {
        return scaleSaturated(frames, 1000, rate, false);
    }
    // The first frame at or after a time, so that framesToMs(msToFrames(ms)) == ms.
    constexpr std::int64_t msToFrames(std::int64_t ms) const {
        return scaleSaturated(ms, rate, 1000, true);
    }
    constexpr std::size_t framesToSamples(std::size_t frames) const {
        const auto perFrame = static_cast<std::size_t>(channels > 0 ? channels : 0);
        std::size_t samples = 0;
        if (__builtin_mul_overflow(frames, perFrame, &samples))
            return std::numeric_limits<std::size_t>::max();
        return samples;
    }
    constexpr std::size_t samplesToFrames(std::size_t samples) const {
        return channels > 0 ? samples / static_cast<std::size_t>(channels) : 0;
    }

    friend constexpr bool operator==(const OutputFormat&, const OutputFormat&) = default;
};

} // namespace zelk::audio
