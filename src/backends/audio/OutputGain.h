#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "backends/audio/Mutex.h"
#include "platform/MediaDevice.h"

namespace zelk::audio {

// The process-wide output level: one gain per channel on the 16-bit scale,
// for every track. Applied to the samples as they go out (heard once what
// SDL holds has played, one buffer), or set on the stream by an output that
// holds more (PulseAudio), which watches it to be told at once.
class OutputGain final : public platform::OutputLevel {
public:
    void setLevel(std::uint32_t word) override;
    std::uint32_t level() const override { return word_.load(std::memory_order_relaxed); }

    // `onChange` runs on the setter's thread after each change, until the
    // same owner unwatches.
    void watch(const void* owner, std::function<void()> onChange) const;
    void unwatch(const void* owner) const;

    // Scales interleaved samples in place: channel 0 by the left level,
    // channel 1 by the right; a mono output takes their mean.
    void apply(std::int16_t* samples, std::size_t frames, int channels) const;

private:
    std::atomic<std::uint32_t> word_{0xFFFFFFFFu};
    // Held while the watchers run: a watcher must not take the device's lock.
    mutable Mutex watchersMutex_;
    mutable std::vector<std::pair<const void*, std::function<void()>>>
        watchers_ GUARDED_BY(watchersMutex_);
};

} // namespace zelk::audio
