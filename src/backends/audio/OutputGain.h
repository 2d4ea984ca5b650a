#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/MediaDevice.h"

namespace zelk::audio {

// The process-wide output level: one gain per channel on the 16-bit scale,
// read by the audio callback as samples go out, so a change is heard once
// what the output holds has played (one SDL buffer, PulseAudio's 400 ms) and
// holds for every track.
class OutputGain final : public platform::OutputLevel {
public:
    void setLevel(std::uint32_t word) override { word_.store(word, std::memory_order_relaxed); }
    std::uint32_t level() const override { return word_.load(std::memory_order_relaxed); }

    // Scales interleaved samples in place: channel 0 by the left level,
    // channel 1 by the right; a mono output takes their mean.
    void apply(std::int16_t* samples, std::size_t frames, int channels) const;

private:
    std::atomic<std::uint32_t> word_{0xFFFFFFFFu};
};

} // namespace zelk::audio
