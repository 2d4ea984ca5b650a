#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/audio/AudioOutput.h"
#include "backends/audio/DecodeThread.h"
#include "backends/audio/Mutex.h"
#include "backends/audio/OutputFormat.h"
#include "backends/audio/SampleQueue.h"
#include "platform/MediaDevice.h"

namespace zelk::audio {

class Decoder;
class DecoderTable;
class OutputGain;

// The media device over the decoders and an output: one file at a time, decoded on
// its own thread, the position counted in frames the output has actually
// played. Threads and locks: at mutex_ below.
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

    void requireOpenLocked() const REQUIRES(mutex_);
    bool playingLocked(const SampleQueue::Snapshot& snap) const REQUIRES(mutex_);
    // The queue's state with what the output has played since its last callback.
    SampleQueue::Snapshot snapshotLocked() const REQUIRES(mutex_);
    void closeLocked() REQUIRES(mutex_);
    // Opens the output when it is not; exact keeps the decoder's format.
    void openOutputLocked(bool exact) REQUIRES(mutex_);
    // Opens it again at play after a rest or a failure; throws why it cannot.
    void reopenForPlayLocked() REQUIRES(mutex_);
    void restIfIdleLocked() REQUIRES(mutex_);
    void configureLocked(const OutputFormat& format) REQUIRES(mutex_);
    // Drops what is buffered and decodes from this track frame, standing still.
    void restartAtLocked(std::int64_t frame, bool atEnd, bool newFile) REQUIRES(mutex_);
    void haltLocked(State state) REQUIRES(mutex_);
    void resumeLocked() REQUIRES(mutex_);
    void loseLocked(const std::string& why, std::int64_t heardFrame) REQUIRES(mutex_);
    // Releases the lock while it opens the output.
    void retryLocked() REQUIRES(mutex_);
    void pollLocked() REQUIRES(mutex_);
    // Waits until no reopen is under way: every call that may touch the output.
    void waitForOutputLocked() REQUIRES(mutex_);
    std::int64_t lengthFrom(const SampleQueue::Snapshot& snap) const REQUIRES(mutex_);
    void runPoll(std::stop_token stop);
    // Tells the end, or the move into the cued track, as soon as it is heard.
    void runEvents(std::stop_token stop);
    // What is heard now: adopts the cued track once its first frame is, stops
    // at the end. How long until the boundary or the end is due, zero when
    // none is in sight.
    std::chrono::milliseconds watchEndLocked() REQUIRES(mutex_);
    void finishLocked() REQUIRES(mutex_);
    void adoptCuedLocked(const SampleQueue::Snapshot& snap) REQUIRES(mutex_);
    // Hands the cued decoder to the decode thread, for the current generation.
    void postCueLocked() REQUIRES(mutex_);
    // Tells what is pending with the lock released meanwhile.
    void tellPendingLocked() REQUIRES(mutex_);
    // The output without the lock, where that is allowed: its level, which
    // may change on any thread, and the poll's reopen (reopening_ set).
    AudioOutput& outputUnlocked() const NO_THREAD_SAFETY_ANALYSIS { return *output_; }

    const OutputGain& gain_;
    const DecoderTable& decoders_;
    const Options options_;
    std::shared_ptr<SampleQueue> queue_; // shared with the decode thread
    Feed feed_;

    // Threads: the UI thread makes every public call (and opens files: a
    // decoder's constructor probes); the poll thread supervises while playing
    // and for a while after (runPoll); the event thread tells what the queue
    // has heard (runEvents); the decode thread fills the queue and never
    // takes this lock; the output thread (the sound library's callback) runs
    // Feed alone: the queue and the level, nothing else.
    //
    // Locks, in the only order they may be taken: this one; the output's
    // own (SDL's device lock, PulseOutput's main-loop lock, held around every
    // callback and taken by start, pause and close); the queue's. The
    // decode thread's job lock and the FFmpeg plug-in's are taken alone.
    // So the callback waits on the queue's lock alone, which is held for a
    // copy at most; the getters read under this lock and change nothing.
    mutable Mutex mutex_;
    // Every call on the output is made under the lock, but the poll opens a
    // lost one with it released and reopening_ set; calls that may touch the
    // output wait for that to clear (waitForOutputLocked), the getters do not.
    std::unique_ptr<AudioOutput> output_ PT_GUARDED_BY(mutex_); // after what its callback reads
    bool outputOpen_ GUARDED_BY(mutex_) = false;
    // What the decoder makes and the output takes.
    std::optional<OutputFormat> format_ GUARDED_BY(mutex_);
    std::optional<OutputFormat>
        queueFormat_ GUARDED_BY(mutex_); // what the queue was configured for
    // The open file; shared with the decode thread.
    std::shared_ptr<Decoder> decoder_ GUARDED_BY(mutex_);
    std::int64_t estimatedLengthMs_ GUARDED_BY(mutex_) = 0;
    State state_ GUARDED_BY(mutex_) = State::Stopped;
    // When it last stopped playing.
    std::chrono::steady_clock::time_point idleSince_ GUARDED_BY(mutex_);
    // Why the output was lost, until it is back.
    std::optional<std::string> failure_ GUARDED_BY(mutex_);
    int reopens_ GUARDED_BY(mutex_) = 0;
    std::uint64_t losses_ GUARDED_BY(mutex_) = 0;
    bool waiting_ GUARDED_BY(mutex_) = false; // playing, with the output lost: looking for one
    int retryEvery_ GUARDED_BY(mutex_) = 1;   // polls between attempts, doubled by each failure
    int pollsToRetry_ GUARDED_BY(mutex_) = 0; // polls left before the next attempt
    bool reopening_ GUARDED_BY(mutex_) = false;
    std::condition_variable_any pollWake_;
    std::condition_variable_any reopened_;

    std::string openPath_ GUARDED_BY(mutex_); // the file decoder_ reads
    // The file to go on with, and its decoder when it opened (shared with the
    // decode thread once followed).
    std::string cuePath_ GUARDED_BY(mutex_);
    std::shared_ptr<Decoder> cued_ GUARDED_BY(mutex_);
    std::int64_t cuedLengthMs_ GUARDED_BY(mutex_) = 0;
    std::uint64_t generation_ GUARDED_BY(mutex_) = 0; // of the decode job under way
    // The queue's track count when decoder_ was adopted.
    std::uint64_t track_ GUARDED_BY(mutex_) = 0;
    std::function<void(platform::MediaEvent)> sink_ GUARDED_BY(mutex_);
    // Told once the lock is released.
    std::vector<platform::MediaEvent> pending_ GUARDED_BY(mutex_);

    DecodeThread decodeThread_;
    std::jthread events_; // stopped before the poll
    std::jthread poller_; // last: stopped first
};

} // namespace zelk::audio
