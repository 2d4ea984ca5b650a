#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/audio/AudioOutput.h"
#include "backends/audio/DecodeThread.h"
#include "backends/audio/OutputFormat.h"
#include "backends/audio/SampleQueue.h"
#include "platform/MediaDevice.h"

namespace zelk::audio {

class Decoder;
class DecoderTable;
class OutputGain;

// The media device over the decoders and an output: one file at a time, decoded on
// its own thread, the position counted in frames the output has actually
// played. Threads and locks: ThreadingContract.h.
//
// A lost output (device removed, server restarted, stalled) is noticed by
// the poll within a second. Playback stands where it was heard, still
// playing as far as mode() tells, outputLost() says so, and the poll looks
// for an output on the default device, soon at first, then every two
// seconds; once one is there, playback goes on from there by itself. Pause
// or stop ends the wait: the next play() opens the output, throwing the
// reason when it cannot.
class AudioMediaDevice final : public platform::MediaDevice {
public:
    struct Options {
        // How often the poll thread runs while playing; zero runs none (tests
        // call poll() themselves). It only supervises (the end is told by
        // the queue at once), so it wakes twice a second.
        std::chrono::milliseconds pollInterval{500};
        // The decode queue: filled to the high mark, refilled below the low.
        // Refilled in half-second bursts, the decoder wakes twice a second;
        // longer bursts were measured to delay the first audio after a seek.
        std::chrono::milliseconds queueHigh{1000};
        std::chrono::milliseconds queueLow{500};
        // An output that has played nothing this long is closed, so that the
        // sound library's thread stops waking to write silence; play opens it
        // again. Paused and played again within it, nothing is reopened.
        std::chrono::milliseconds restAfter{2000};
    };

    // The gain and the table must outlive the device; the output reads the
    // gain as it plays. The SDL output and a poll thread of its own.
    AudioMediaDevice(const OutputGain& gain, const DecoderTable& decoders);
    AudioMediaDevice(const OutputGain& gain, const DecoderTable& decoders,
                     std::unique_ptr<AudioOutput> output, Options options);
    ~AudioMediaDevice() override;
    AudioMediaDevice(const AudioMediaDevice&) = delete;
    AudioMediaDevice& operator=(const AudioMediaDevice&) = delete;

    void open(const std::string& fileName) override;
    void close() override;
    void play() override;
    void pause() override;
    void stop() override;
    void eject() override;
    std::int64_t position() const override;
    void setPosition(std::int64_t ms) override;
    std::int64_t length() const override;
    platform::MediaMode mode() const override;
    bool outputLost() const override;
    std::uint64_t outputLosses() const override;
    void setEventSink(std::function<void(platform::MediaEvent)> sink) override;
    void cue(const std::string& fileName) override;
    std::string openFile() const override;

    // One step of supervision: while playing, rests the output once the end
    // has been heard and replaces an output that failed; while not, closes
    // the output once it has been idle for restAfter.
    void poll();
    // The output is open (tests).
    bool outputIsOpen() const;

    // The format the decoder makes, once a file has been opened.
    std::optional<OutputFormat> outputFormat() const;
    // What the queue holds and how often it was refilled (tests, benchmarks).
    SampleQueue::Snapshot queueState() const { return queue_->snapshot(); }
    // Why there is no output, while there is none.
    std::optional<std::string> failure() const;
    // Times the output was reopened after a failure.
    int reopenCount() const;

private:
    enum class State { Stopped, Playing, Paused };

    // The output's side: the queue, then the level, on the output thread.
    class Feed final : public AudioSource {
    public:
        Feed(SampleQueue& queue, const OutputGain& gain) : queue_(queue), gain_(gain) {}
        void render(std::span<std::int16_t> out, std::int64_t latencyFrames) override;
        bool ready(std::size_t frames) const override { return queue_.ready(frames); }
        std::uint32_t level() const override;
        void setChannels(int channels) { channels_.store(channels, std::memory_order_relaxed); }
        // Before the first open: the output sets the level on its stream.
        void leaveLevelToOutput() { scale_ = false; }

    private:
        SampleQueue& queue_;
        const OutputGain& gain_;
        bool scale_ = true;
        std::atomic<int> channels_{2};
    };

    void requireOpenLocked() const;
    bool playingLocked(const SampleQueue::Snapshot& snap) const;
    // The queue's state with what the output has played since its last callback.
    SampleQueue::Snapshot snapshotLocked() const;
    void closeLocked();
    // Opens the output when it is not; exact keeps the decoder's format.
    void openOutputLocked(bool exact);
    // Opens it again at play after a rest or a failure; throws why it cannot.
    void reopenForPlayLocked();
    void restIfIdleLocked();
    void configureLocked(const OutputFormat& format);
    // Drops what is buffered and decodes from this track frame, standing still.
    void restartAtLocked(std::int64_t frame, bool atEnd, bool newFile);
    void haltLocked(State state);
    void resumeLocked();
    void loseLocked(const std::string& why, std::int64_t heardFrame);
    void retryLocked(std::unique_lock<std::mutex>& lock);
    void pollLocked(std::unique_lock<std::mutex>& lock);
    // The device's lock, once no reopen is under way (calls on the output).
    std::unique_lock<std::mutex> lockForOutput();
    std::int64_t lengthFrom(const SampleQueue::Snapshot& snap) const;
    void runPoll(std::stop_token stop);
    // Tells the end, or the move into the cued track, as soon as it is heard.
    void runEvents(std::stop_token stop);
    // What is heard now: adopts the cued track once its first frame is, stops
    // at the end. How long until the boundary or the end is due, zero when
    // none is in sight.
    std::chrono::milliseconds watchEndLocked();
    void finishLocked();
    void adoptCuedLocked(const SampleQueue::Snapshot& snap);
    // Hands the cued decoder to the decode thread, for the current generation.
    void postCueLocked();
    // Tells what is pending with the lock released.
    void tellPending(std::unique_lock<std::mutex>& lock);

    const OutputGain& gain_;
    const DecoderTable& decoders_;
    const Options options_;
    std::shared_ptr<SampleQueue> queue_; // shared with the decode thread
    Feed feed_;
    std::unique_ptr<AudioOutput> output_; // after what its callback reads

    mutable std::mutex mutex_;
    bool outputOpen_ = false;
    std::optional<OutputFormat> format_;      // what the decoder makes and the output takes
    std::optional<OutputFormat> queueFormat_; // what the queue was configured for
    std::shared_ptr<Decoder> decoder_;        // the open file; shared with the decode thread
    std::int64_t estimatedLengthMs_ = 0;
    State state_ = State::Stopped;
    std::chrono::steady_clock::time_point idleSince_; // when it last stopped playing
    std::optional<std::string> failure_;              // why the output was lost, until it is back
    int reopens_ = 0;
    std::uint64_t losses_ = 0;
    bool waiting_ = false;   // playing, with the output lost: looking for one
    int retryEvery_ = 1;     // polls between attempts, doubled by each failure
    int pollsToRetry_ = 0;   // polls left before the next attempt
    bool reopening_ = false; // the poll opens the output with the lock released
    std::condition_variable_any pollWake_;
    std::condition_variable reopened_;

    std::string openPath_;          // the file decoder_ reads
    std::string cuePath_;           // the file to go on with; its decoder, when it opened
    std::shared_ptr<Decoder> cued_; // shared with the decode thread once followed
    std::int64_t cuedLengthMs_ = 0;
    std::uint64_t generation_ = 0; // of the decode job under way
    std::uint64_t track_ = 0;      // the queue's track count when decoder_ was adopted
    std::function<void(platform::MediaEvent)> sink_;
    std::vector<platform::MediaEvent> pending_; // told once the lock is released

    DecodeThread decodeThread_;
    std::jthread events_; // stopped before the poll
    std::jthread poller_; // last: stopped first
};

} // namespace zelk::audio
