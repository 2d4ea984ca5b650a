#include "backends/audio/SampleQueue.h"

#include <algorithm>
#include <cstring>

namespace zelk::audio {

namespace {
// A few milliseconds of ramp after every start keep it from clicking.
constexpr std::size_t kFadeFrames = 128;
} // namespace

void SampleQueue::configure(int channels, std::size_t capacityFrames) {
    std::lock_guard lock(mutex_);
    channels_ = channels;
    capacity_ = capacityFrames;
    ring_.assign(capacityFrames * static_cast<std::size_t>(channels), 0);
    head_ = count_ = 0;
}

std::uint64_t SampleQueue::restart(std::int64_t startFrame, bool atEnd, bool newFile) {
    std::uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        generation = ++generation_;
        head_ = count_ = 0;
        start_ = startFrame;
        heard_ = inDevice_ = 0;
        playing_ = false;
        decoderDone_ = atEnd;
        finished_ = atEnd;
        if (newFile) end_.reset();
        fadeIn_ = kFadeFrames;
    }
    space_.notify_all();
    return generation;
}

void SampleQueue::setPlaying(bool playing) {
    std::lock_guard lock(mutex_);
    if (playing == playing_) return;
    playing_ = playing;
    if (playing) {
        fadeIn_ = kFadeFrames;
    } else {
        // The latest buffer is in the device and will be heard.
        heard_ += inDevice_;
        inDevice_ = 0;
        settleLocked();
    }
}

SampleQueue::Snapshot SampleQueue::snapshot() const {
    std::lock_guard lock(mutex_);
    return {start_ + heard_, end_, finished_};
}

bool SampleQueue::push(std::uint64_t generation, std::span<const std::int16_t> samples,
                       std::stop_token stop) {
    const auto channels = static_cast<std::size_t>(channels_);
    std::size_t frames = samples.size() / channels;
    const std::int16_t* from = samples.data();
    std::unique_lock lock(mutex_);
    while (frames > 0) {
        space_.wait(lock, stop, [&] { return generation != generation_ || count_ < capacity_; });
        if (stop.stop_requested() || generation != generation_) return false;
        const std::size_t tail = (head_ + count_) % capacity_;
        const std::size_t n = std::min({frames, capacity_ - count_, capacity_ - tail});
        std::memcpy(&ring_[tail * channels], from, n * channels * sizeof(std::int16_t));
        count_ += n;
        from += n * channels;
        frames -= n;
    }
    return true;
}

void SampleQueue::markEnd(std::uint64_t generation, std::int64_t endFrame) {
    std::lock_guard lock(mutex_);
    if (generation != generation_) return;
    decoderDone_ = true;
    end_ = endFrame;
    settleLocked();
}

void SampleQueue::fill(std::span<std::int16_t> out) {
    {
        std::lock_guard lock(mutex_);
        const auto channels = static_cast<std::size_t>(channels_);
        const std::size_t wanted = out.size() / channels;
        // The buffer handed over last time has been played by now.
        heard_ += inDevice_;
        inDevice_ = 0;
        std::size_t taken = 0;
        if (playing_ && capacity_ > 0) {
            while (taken < wanted && count_ > 0) {
                const std::size_t n = std::min({wanted - taken, count_, capacity_ - head_});
                std::memcpy(&out[taken * channels], &ring_[head_ * channels],
                            n * channels * sizeof(std::int16_t));
                head_ = (head_ + n) % capacity_;
                count_ -= n;
                taken += n;
            }
            for (std::size_t f = 0; f < taken && fadeIn_ > 0; ++f, --fadeIn_) {
                const auto step = static_cast<std::int32_t>(kFadeFrames - fadeIn_);
                for (std::size_t c = 0; c < channels; ++c) {
                    auto& s = out[f * channels + c];
                    s = static_cast<std::int16_t>(s * step /
                                                  static_cast<std::int32_t>(kFadeFrames));
                }
            }
            // Ran dry before the end: come back in softly.
            if (taken < wanted && !decoderDone_) fadeIn_ = kFadeFrames;
        }
        inDevice_ = static_cast<std::int64_t>(taken);
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(taken * channels), out.end(),
                  std::int16_t{0});
        settleLocked();
    }
    space_.notify_one();
}

void SampleQueue::settleLocked() {
    if (decoderDone_ && count_ == 0 && inDevice_ == 0) {
        finished_ = true;
        playing_ = false;
    }
}

} // namespace zelk::audio
