#pragma once
#include <cstdint>

namespace zelk::audio {

// What the sound output takes: interleaved signed 16-bit samples at this
// rate. Track times are counted in frames of this rate.
struct OutputFormat {
    int rate = 44100;
    int channels = 2;

    // Whole milliseconds already reached by a frame count (cut toward zero).
    std::int64_t framesToMs(std::int64_t frames) const { return frames * 1000 / rate; }
    // The first frame at or after a time, so that framesToMs(msToFrames(ms)) == ms.
    std::int64_t msToFrames(std::int64_t ms) const { return (ms * rate + 999) / 1000; }
};

} // namespace zelk::audio
