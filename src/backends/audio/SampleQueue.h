#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

namespace zelk::audio {

// The bounded buffer between the decode thread and the audio callback, and
// the count of what has been played.
//
// Threads: restart/setPlaying/snapshot come from the device (UI thread),
// push/markEnd from the decode thread, fill from the audio callback. All
// of them take one short lock; nothing is decoded or allocated under it.
//
// Every restart (seek, new file, close) starts a new generation: the buffer
// is emptied and samples the decoder made for an older generation are
// refused, so stale audio never reaches the output.
class SampleQueue {
public:
    // Set once, before the output starts calling fill.
    void configure(int channels, std::size_t capacityFrames);

    struct Snapshot {
        // Track frame the listener has reached.
        std::int64_t position = 0;
        // Track frame where the decoder found the stream's end, once it has.
        std::optional<std::int64_t> end;
        // The whole stream up to its end has gone out.
        bool finished = false;
    };

    // Empties the buffer and starts a new generation at this track frame,
    // not playing. `atEnd` stands the track at its end (nothing to decode).
    // `newFile` forgets the end found for the previous file.
    std::uint64_t restart(std::int64_t startFrame, bool atEnd, bool newFile);
    void setPlaying(bool playing);
    Snapshot snapshot() const;

    // Appends interleaved samples made for `generation`; waits while the
    // buffer is full. False when the generation is over or stop was asked.
    bool push(std::uint64_t generation, std::span<const std::int16_t> samples,
              std::stop_token stop);
    // The decoder has nothing after `endFrame` for this generation.
    void markEnd(std::uint64_t generation, std::int64_t endFrame);

    // Fills one device buffer: queued samples while playing, silence after.
    void fill(std::span<std::int16_t> out);

private:
    void settleLocked();

    mutable std::mutex mutex_;
    std::condition_variable_any space_;
    std::vector<std::int16_t> ring_;
    int channels_ = 2;
    std::size_t capacity_ = 0; // frames
    std::size_t head_ = 0;     // frame index of the oldest queued frame
    std::size_t count_ = 0;    // queued frames

    std::uint64_t generation_ = 0;
    std::int64_t start_ = 0;    // track frame of this generation's first sample
    std::int64_t heard_ = 0;    // frames of this generation already played out
    std::int64_t inDevice_ = 0; // frames handed over in the latest buffer
    bool decoderDone_ = false;
    bool finished_ = false;
    bool playing_ = false;
    std::optional<std::int64_t> end_;
    std::size_t fadeIn_ = 0; // frames of the ramp still to apply
};

} // namespace zelk::audio
