#pragma once
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "backends/audio/Mutex.h"

namespace zelk::audio {

// The bounded buffer between the decode thread and the output, and the
// count of what has been heard (the decode thread fills it, the output thread drains it).
//
// Hysteresis: once the decoder has filled the buffer to its high mark it
// sleeps until the output has drained it below the low mark, then fills it
// up again in one go, so it wakes a few times a second, not per buffer.
//
// Every restart (seek, new file, close) starts a new generation: the buffer
// is emptied and samples the decoder made for an older generation are
// refused, so stale audio never reaches the output.
class SampleQueue {
public:
    // Before the output starts calling fill; empties the buffer.
    void configure(int channels, std::size_t highFrames, std::size_t lowFrames);

    struct Snapshot {
        // Track frame the listener has reached.
        std::int64_t position = 0;
        // Track frame where the decoder found the stream's end, once it has.
        std::optional<std::int64_t> end;
        // The whole stream up to its end has been heard.
        bool finished = false;
        std::size_t queued = 0; // frames waiting for the output
        bool refilling = false; // the decoder may push (below the low mark since)
        bool decoderDone = false;
        std::uint64_t refills = 0; // times the decoder was woken to refill
        // Where the track heard now ends and the next one, already queued
        // behind it, starts (frames of the track heard now).
        std::optional<std::int64_t> boundary;
        // Tracks gone into their successor without a gap, this one included.
        std::uint64_t track = 0;
    };

    // Empties the buffer and starts a new generation at this track frame,
    // not playing. `atEnd` stands the track at its end (nothing to decode).
    // `newFile` forgets the end found for the previous file.
    std::uint64_t restart(std::int64_t startFrame, bool atEnd, bool newFile);
    // Not playing counts what the output holds as heard, unless the output
    // keeps it to play after the pause; then it is heard as it plays.
    void setPlaying(bool playing, bool outputKeeps = false);
    // With `heldNow` (what the output holds at this moment), the buffers heard
    // since the last fill count too.
    Snapshot snapshot(std::optional<std::int64_t> heldNow = std::nullopt) const;

    // Appends interleaved samples made for `generation`; waits while the
    // decoder has no leave to fill. False when the generation is over or
    // stop was asked.
    bool push(std::uint64_t generation, std::span<const std::int16_t> samples,
              std::stop_token stop);
    // The decoder has nothing after `endFrame` for this generation.
    void markEnd(std::uint64_t generation, std::int64_t endFrame);

    // The decoder's source ended at `boundary` and the next track follows in
    // this same generation: what is pushed from now on is that track's, from
    // its frame 0. Also after markEnd, until the end has been heard. False
    // when the generation is over or has been heard to its end. Position,
    // end and length move over to it once its first frame is heard.
    bool chain(std::uint64_t generation, std::int64_t boundary);

    // Counts what the device wants told at once: the last frames before the
    // end or a boundary handed to the output, a boundary heard, the end heard.
    std::uint64_t events() const;
    // Until events() differs from `seen`, stop, or `timeout` (zero: none).
    void waitEvent(std::uint64_t seen, std::stop_token stop, std::chrono::milliseconds timeout);

    // Fills one output buffer: queued samples while playing, silence after.
    // See AudioSource::render for `latencyFrames`.
    void fill(std::span<std::int16_t> out, std::int64_t latencyFrames);
    // See AudioSource::ready: while playing, that many frames are queued (or
    // as many as the buffer holds), or the decoder is done.
    bool ready(std::size_t frames) const;

private:
    struct InFlight {
        std::int64_t samples = 0; // frames of the track in the buffer
        std::int64_t total = 0;   // frames of the buffer, silence included
    };

    // Empties the buffer and forgets what the output holds.
    void clearLocked() REQUIRES(mutex_);
    void settleLocked() REQUIRES(mutex_);
    void landFrontLocked() REQUIRES(mutex_);
    void landAllLocked() REQUIRES(mutex_);
    void tellLocked() REQUIRES(mutex_);

    // Every field below; held for a copy of samples in or out at most: no
    // decoding, no allocation, no wait with it held (push waits on space_,
    // which releases it). Taken after the device's lock and the output's.
    mutable Mutex mutex_;
    std::condition_variable_any space_;
    std::vector<std::int16_t> ring_ GUARDED_BY(mutex_);
    std::size_t channels_ GUARDED_BY(mutex_) = 2;
    std::size_t high_ GUARDED_BY(mutex_) = 0;  // frames: capacity, where filling stops
    std::size_t low_ GUARDED_BY(mutex_) = 0;   // frames: below it filling starts again
    std::size_t head_ GUARDED_BY(mutex_) = 0;  // frame index of the oldest queued frame
    std::size_t count_ GUARDED_BY(mutex_) = 0; // queued frames
    bool refilling_ GUARDED_BY(mutex_) = true;
    std::uint64_t refills_ GUARDED_BY(mutex_) = 0;

    // Buffers handed to the output and not yet heard, oldest first.
    std::array<InFlight, 64> flight_ GUARDED_BY(mutex_){};
    std::size_t flightHead_ GUARDED_BY(mutex_) = 0;
    std::size_t flightCount_ GUARDED_BY(mutex_) = 0;
    std::int64_t flightTotal_ GUARDED_BY(mutex_) = 0;
    std::int64_t flightSamples_ GUARDED_BY(mutex_) = 0;

    std::uint64_t generation_ GUARDED_BY(mutex_) = 0;
    std::int64_t start_ GUARDED_BY(mutex_) = 0; // track frame of this generation's first sample
    std::int64_t heard_ GUARDED_BY(mutex_) = 0; // frames of this generation already heard
    bool decoderDone_ GUARDED_BY(mutex_) = false;
    bool finished_ GUARDED_BY(mutex_) = false;
    bool playing_ GUARDED_BY(mutex_) = false;
    std::optional<std::int64_t> end_ GUARDED_BY(mutex_);
    std::size_t fadeIn_ GUARDED_BY(mutex_) = 0; // frames of the ramp still to apply

    std::optional<std::int64_t> boundary_ GUARDED_BY(mutex_); // see Snapshot::boundary
    std::optional<std::int64_t>
        nextEnd_ GUARDED_BY(mutex_); // the next track's end, when found before the boundary
    std::uint64_t track_ GUARDED_BY(mutex_) = 0;
    std::uint64_t events_ GUARDED_BY(mutex_) = 0;
    bool handoverTold_ GUARDED_BY(mutex_) =
        false; // the frames up to the boundary or the end were handed over
    bool finishTold_ GUARDED_BY(mutex_) = false;
    std::condition_variable_any eventWake_;
};

} // namespace zelk::audio
