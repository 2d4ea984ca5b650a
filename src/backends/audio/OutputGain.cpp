/*
 * Keeps the level word in an atomic that apply() reads without a lock, and runs the registered
 * watchers under a mutex after each store.
 */
#include "backends/audio/OutputGain.h"

namespace zelk::audio {

namespace {

// 0xFFFF becomes exactly 1.0 (65536 / 65536); 0 stays silent.
std::int32_t factor(std::uint32_t level16) {
    return static_cast<std::int32_t>(level16 + (level16 >> 15));
}

std::int16_t scaled(std::int16_t sample, std::int32_t factor) {
    // The extreme product, -32768 * 65536, is exactly INT32_MIN, so it fits; division cuts toward
    // zero, so -1 at half level becomes 0.
    return static_cast<std::int16_t>((static_cast<std::int32_t>(sample) * factor) / 65536);
}

} // namespace

void OutputGain::setLevel(std::uint32_t word) {
    word_.store(word, std::memory_order_relaxed);
    // Held through the callbacks, so once unwatch() returns, none of that owner's is still
    // running; a callback must not call watch() or unwatch(), which lock it again.
    MutexLock lock(watchersMutex_);
    for (const auto& [owner, onChange] : watchers_)
        onChange();
}

void OutputGain::watch(const void* owner, std::function<void()> onChange) const {
    MutexLock lock(watchersMutex_);
    watchers_.emplace_back(owner, std::move(onChange));
}

void OutputGain::unwatch(const void* owner) const {
    MutexLock lock(watchersMutex_);
    std::erase_if(watchers_, [owner](const auto& w) { return w.first == owner; });
}

void OutputGain::apply(std::int16_t* samples, std::size_t frames, int channels) const {
    const std::uint32_t word = level();
    if (word == 0xFFFFFFFFu) return;
    const std::int32_t left = factor(word & 0xFFFFu);
    const std::int32_t right = factor(word >> 16);
    if (channels == 1) {
        const std::int32_t mono = (left + right) / 2;
        for (std::size_t i = 0; i < frames; ++i)
            samples[i] = scaled(samples[i], mono);
        return;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        std::int16_t* frame = samples + f * static_cast<std::size_t>(channels);
        // Beyond stereo, even channels take the left level and odd ones the right.
        for (int c = 0; c < channels; ++c)
            frame[c] = scaled(frame[c], c % 2 == 0 ? left : right);
    }
}

} // namespace zelk::audio
