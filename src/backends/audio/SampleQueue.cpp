/*
 * Carries interleaved samples from the decoder's push to the output's fill through a ring of
 * frames, and works out the heard position from the buffers fill has handed over. Each fill
 * records its buffer in a second ring, flight_; a buffer lands, adding its track frames to heard_,
 * once enough frames were handed over after it. One mutex guards both rings and the counters.
 * space_ wakes a waiting push, and eventWake_ wakes whoever follows the event counter.
 */
#include "backends/audio/SampleQueue.h"

#include <algorithm>
#include <cstring>

namespace zelk::audio {

namespace {
// A few milliseconds of ramp after every start keep it from clicking.
constexpr std::size_t kFadeFrames = 128;
} // namespace

void SampleQueue::configure(int channels, std::size_t highFrames, std::size_t lowFrames) {
    {
        MutexLock lock(mutex_);
        channels_ = static_cast<std::size_t>(std::max(channels, 1));
        high_ = std::max<std::size_t>(highFrames, 1);
        // Kept under high_, so that a buffer just filled to the top does not count as drained at
        // once.
        low_ = std::min(lowFrames, high_ - 1);
        ring_.assign(high_ * channels_, 0);
        clearLocked();
    }
    space_.notify_all();
}

// refilling_ is set so that the decoder may fill the empty ring at once instead of waiting for a
// low mark. Buffers already handed over no longer count towards the position.
void SampleQueue::clearLocked() {
    head_ = count_ = 0;
    refilling_ = true;
    flightHead_ = flightCount_ = 0;
    flightTotal_ = flightSamples_ = 0;
}

// refills_, track_ and events_ run on across restarts, so a caller's earlier event count stays
// comparable.
std::uint64_t SampleQueue::restart(std::int64_t startFrame, bool atEnd, bool newFile) {
    std::uint64_t generation;
    {
        MutexLock lock(mutex_);
        generation = ++generation_;
        clearLocked();
        start_ = startFrame;
        heard_ = 0;
        playing_ = false;
        decoderDone_ = atEnd;
        finished_ = atEnd;
        if (newFile) end_.reset();
        fadeIn_ = kFadeFrames;
        boundary_.reset();
        nextEnd_.reset();
        handoverTold_ = finishTold_ = false;
    }
    // A push asleep for the older generation wakes here, sees the new number and returns false.
    space_.notify_all();
    return generation;
}

void SampleQueue::setPlaying(bool playing, bool outputKeeps) {
    MutexLock lock(mutex_);
    if (playing == playing_) return;
    playing_ = playing;
    if (playing) {
        // What the output kept goes on seamlessly: no ramp in the middle.
        fadeIn_ = flightSamples_ > 0 ? 0 : kFadeFrames;
    } else if (!outputKeeps) {
        // What the output holds plays out.
        landAllLocked();
        settleLocked();
    }
}

SampleQueue::Snapshot SampleQueue::snapshot(std::optional<std::int64_t> heldNow) const {
    MutexLock lock(mutex_);
    // As fill lands them, without changing anything.
    std::int64_t landed = 0;
    // Walks from the oldest buffer; `after` is what was handed over behind it. With two buffers of
    // 480 in flight and 480 held, the first has 480 behind it and is heard, the second has 0 and
    // is not.
    if (heldNow && playing_) {
        std::int64_t after = flightTotal_;
        for (std::size_t i = 0; i < flightCount_; ++i) {
            const InFlight& f = flight_[(flightHead_ + i) % flight_.size()];
            after -= f.total;
            if (after < *heldNow) break;
            landed += f.samples;
        }
    }
    const bool finished =
        finished_ || (decoderDone_ && count_ == 0 && landed > 0 && landed == flightSamples_);
    Snapshot snap{start_ + heard_ + landed,
                  end_,
                  finished,
                  count_,
                  refilling_,
                  decoderDone_,
                  refills_,
                  boundary_,
                  track_};
    // With the boundary at 1000, a computed position of 1200 is reported as frame 200 of the next
    // track.
    if (boundary_ && snap.position >= *boundary_) {
        // Heard into the next track before the callbacks have counted it.
        snap.position -= *boundary_;
        snap.end = nextEnd_;
        snap.boundary.reset();
        ++snap.track;
    }
    return snap;
}

bool SampleQueue::chain(std::uint64_t generation, std::int64_t boundary) {
    {
        MutexLock lock(mutex_);
        if (generation != generation_ || finished_) return false;
        end_ = boundary;
        boundary_ = boundary;
        nextEnd_.reset();
        handoverTold_ = false;
        // Chained after the end was found: the decoder may fill again.
        decoderDone_ = false;
        // fill grants no new refill once the decoder is done, so leave is given here whenever
        // there is room.
        if (count_ < high_) refilling_ = true;
    }
    space_.notify_all();
    return true;
}

std::uint64_t SampleQueue::events() const {
    MutexLock lock(mutex_);
    return events_;
}

void SampleQueue::waitEvent(std::uint64_t seen, std::stop_token stop,
                            std::chrono::milliseconds timeout) {
    MutexLock lock(mutex_);
    // Comparing the counter, not just waiting for a notification, catches an event told between
    // the caller's events() and this wait.
    const auto told = [&] {
        mutex_.assertHeld();
        return events_ != seen;
    };
    if (timeout.count() > 0)
        eventWake_.wait_for(mutex_, stop, timeout, told);
    else
        eventWake_.wait(mutex_, stop, told);
}

void SampleQueue::tellLocked() {
    ++events_;
    eventWake_.notify_all();
}

bool SampleQueue::push(std::uint64_t generation, std::span<const std::int16_t> samples,
                       std::stop_token stop) {
    MutexLock lock(mutex_);
    const std::size_t channels = channels_;
    std::size_t frames = samples.size() / channels;
    const std::int16_t* from = samples.data();
    while (frames > 0) {
        space_.wait(mutex_, stop, [&] {
            mutex_.assertHeld();
            return generation != generation_ || (refilling_ && count_ < high_);
        });
        if (stop.stop_requested() || generation != generation_) return false;
        const std::size_t tail = (head_ + count_) % high_;
        // One copy stops at the ring's end and the loop goes on from its start: with high_ 1000,
        // head_ 900 and count_ 50, the tail is 950 and at most 50 frames fit before the wrap.
        const std::size_t n = std::min({frames, high_ - count_, high_ - tail});
        std::memcpy(&ring_[tail * channels], from, n * channels * sizeof(std::int16_t));
        count_ += n;
        from += n * channels;
        frames -= n;
        if (count_ == high_) refilling_ = false;
    }
    return true;
}

// While a boundary is pending, end_ still belongs to the track being heard, so the end found now
// is kept for its successor. Settling here matters when everything was already heard: the stream
// then finishes without another fill.
void SampleQueue::markEnd(std::uint64_t generation, std::int64_t endFrame) {
    MutexLock lock(mutex_);
    if (generation != generation_) return;
    decoderDone_ = true;
    if (boundary_)
        nextEnd_ = endFrame;
    else
        end_ = endFrame;
    settleLocked();
}

void SampleQueue::fill(std::span<std::int16_t> out, std::int64_t latencyFrames) {
    bool wake = false;
    {
        MutexLock lock(mutex_);
        const std::size_t channels = channels_;
        const std::size_t wanted = out.size() / channels;
        std::size_t taken = 0;
        if (playing_ && high_ > 0) {
            while (taken < wanted && count_ > 0) {
                const std::size_t n = std::min({wanted - taken, count_, high_ - head_});
                std::memcpy(&out[taken * channels], &ring_[head_ * channels],
                            n * channels * sizeof(std::int16_t));
                head_ = (head_ + n) % high_;
                count_ -= n;
                taken += n;
            }
            for (std::size_t f = 0; f < taken && fadeIn_ > 0; ++f, --fadeIn_) {
                // The gain climbs from 0 to 127/128: with 64 frames of ramp left, a sample of 1000
                // becomes 500.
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
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(taken * channels), out.end(),
                  std::int16_t{0});

        // When all slots are taken, the oldest buffer counts as heard early to make room for this
        // one.
        if (flightCount_ == flight_.size()) landFrontLocked();
        flight_[(flightHead_ + flightCount_) % flight_.size()] = {
            static_cast<std::int64_t>(taken), static_cast<std::int64_t>(wanted)};
        ++flightCount_;
        flightTotal_ += static_cast<std::int64_t>(wanted);
        flightSamples_ += static_cast<std::int64_t>(taken);
        // Heard: buffers with at least the latency handed over after them.
        while (flightCount_ > 0 && flightTotal_ - flight_[flightHead_].total >= latencyFrames)
            landFrontLocked();
        // Landing moves frames from flightSamples_ to heard_, so this sum changes only by what is
        // handed over, or by the rebase at a boundary.
        const std::int64_t handed = start_ + heard_ + flightSamples_;
        const bool lastHanded =
            boundary_ ? handed >= *boundary_ : decoderDone_ && count_ == 0 && taken > 0;
        if (lastHanded && !handoverTold_) {
            handoverTold_ = true;
            tellLocked();
        }

        // refilling_ stays set until push reaches high_, so one drain counts one refill and wakes
        // the decoder once.
        if (!refilling_ && count_ <= low_ && !decoderDone_) {
            refilling_ = true;
            ++refills_;
            wake = true;
        }
        settleLocked();
    }
    if (wake) space_.notify_one();
}

bool SampleQueue::ready(std::size_t frames) const {
    MutexLock lock(mutex_);
    // Capped at high_, as a request larger than the ring could otherwise never be met.
    return !playing_ || decoderDone_ || count_ >= std::min(frames, high_);
}

// Needs a buffer in flight. One buffer may straddle the boundary: its frames past it become the
// next track's first heard ones, so 1200 heard against a boundary of 1000 leaves heard_ at 200.
void SampleQueue::landFrontLocked() {
    const InFlight& front = flight_[flightHead_];
    heard_ += front.samples;
    flightTotal_ -= front.total;
    flightSamples_ -= front.samples;
    flightHead_ = (flightHead_ + 1) % flight_.size();
    --flightCount_;
    if (boundary_ && start_ + heard_ >= *boundary_) {
        // The next track is heard from here: count in its frames.
        heard_ = start_ + heard_ - *boundary_;
        start_ = 0;
        end_ = nextEnd_;
        boundary_.reset();
        nextEnd_.reset();
        ++track_;
        handoverTold_ = false;
        tellLocked();
    }
}

void SampleQueue::landAllLocked() {
    while (flightCount_ > 0)
        landFrontLocked();
}

void SampleQueue::settleLocked() {
    // Tests the track frames in flight, not the buffers, so trailing silence does not delay the
    // end.
    if (decoderDone_ && count_ == 0 && flightSamples_ == 0) {
        finished_ = true;
        playing_ = false;
        if (!finishTold_) {
            finishTold_ = true;
            tellLocked();
        }
    }
}

} // namespace zelk::audio
