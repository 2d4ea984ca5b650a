#include "backends/audio/AudioMediaDevice.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "backends/audio/Decoder.h"
#include "backends/audio/DecoderErrors.h"
#include "backends/audio/DecoderTable.h"
#include "backends/audio/OutputChoice.h"
#include "backends/audio/OutputGain.h"

namespace zelk::audio {

using platform::MediaError;
using platform::MediaEvent;
using platform::MediaMode;

namespace {

// What the decoder makes while no output has told its own format.
constexpr OutputFormat kDefaultFormat{44100, 2};
// A lost output is looked for at every poll at first, then less often: at
// most this many polls (two seconds) apart.
constexpr int kMaxRetryPolls = 4;

std::size_t framesIn(std::chrono::milliseconds span, int rate) {
    return static_cast<std::size_t>(OutputFormat{rate, 1}.msToFrames(span.count()));
}

} // namespace

void AudioMediaDevice::Feed::render(std::span<std::int16_t> out, std::int64_t latencyFrames) {
    queue_.fill(out, latencyFrames);
    const int channels = channels_.load(std::memory_order_relaxed);
    if (scale_) gain_.apply(out.data(), out.size() / static_cast<std::size_t>(channels), channels);
}

std::uint32_t AudioMediaDevice::Feed::level() const {
    return gain_.level();
}

AudioMediaDevice::AudioMediaDevice(const OutputGain& gain, const DecoderTable& decoders)
    : AudioMediaDevice(gain, decoders, makeOutput(), Options{}) {}

AudioMediaDevice::AudioMediaDevice(const OutputGain& gain, const DecoderTable& decoders,
                                   std::unique_ptr<AudioOutput> output, Options options)
    : gain_(gain), decoders_(decoders), options_(options), queue_(std::make_shared<SampleQueue>()),
      feed_(*queue_, gain_), output_(std::move(output)), decodeThread_(queue_) {
    if (output_->setsLevel()) {
        feed_.leaveLevelToOutput();
        gain_.watch(this, [this] { outputUnlocked().levelChanged(); });
    }
    if (options_.pollInterval.count() > 0)
        poller_ = std::jthread([this](std::stop_token stop) { runPoll(stop); });
    events_ = std::jthread([this](std::stop_token stop) { runEvents(stop); });
}

AudioMediaDevice::~AudioMediaDevice() {
    // Watched only for an output that sets it; otherwise the level may be gone by now.
    if (output_->setsLevel()) gain_.unwatch(this);
    poller_ = std::jthread(); // asks it to stop and joins it, a reopen with it
    events_ = std::jthread();
    MutexLock lock(mutex_);
    if (decoder_) decoder_->cancel();
    if (cued_) cued_->cancel();
    output_->close(); // no callback after this
    outputOpen_ = false;
    // The decode thread goes next, waiting for it a moment at most.
}

void AudioMediaDevice::open(const std::string& fileName) {
    MutexLock lock(mutex_);
    waitForOutputLocked();
    closeLocked();
    namespace fs = std::filesystem;
    std::error_code error;
    const auto status = fs::status(fileName, error);
    if (!fs::exists(status)) throw MediaError("Не удалось открыть файл: " + fileName);
    if (!fs::is_regular_file(status)) throw MediaError("Файл не является звуковым: " + fileName);
    if (!outputOpen_) {
        // Without an output the file still opens; play() tries again and
        // reports why there is no sound.
        try {
            openOutputLocked(false);
        } catch (const MediaError& e) {
            failure_ = e.what();
        }
    }
    const OutputFormat format = format_.value_or(kDefaultFormat);
    std::shared_ptr<Decoder> decoder = decoders_.open(fileName, format);
    configureLocked(format);
    estimatedLengthMs_ = std::max<std::int64_t>(decoder->estimatedLengthMs(), 0);
    decoder_ = std::move(decoder);
    openPath_ = fileName;
    state_ = State::Stopped;
    restartAtLocked(0, false, true);
}

void AudioMediaDevice::close() {
    MutexLock lock(mutex_);
    waitForOutputLocked();
    closeLocked();
}

void AudioMediaDevice::closeLocked() {
    if (!decoder_) return;
    haltLocked(State::Stopped);
    const std::uint64_t generation = queue_->restart(0, false, true);
    decodeThread_.start(nullptr, generation, 0, format_->channels);
    decoder_->cancel(); // the step under way, if any, ends at once
    decoder_.reset();
    openPath_.clear();
    // The cue belongs to the file that was open: the next one is cued anew.
    if (cued_) cued_->cancel();
    cued_.reset();
    cuePath_.clear();
}

void AudioMediaDevice::play() {
    MutexLock lock(mutex_);
    waitForOutputLocked();
    requireOpenLocked();
    reopenForPlayLocked();
    const auto snap = snapshotLocked();
    if (snap.finished)
        restartAtLocked(0, false, false);
    else if (playingLocked(snap))
        return;
    resumeLocked();
}

void AudioMediaDevice::pause() {
    MutexLock lock(mutex_);
    waitForOutputLocked();
    requireOpenLocked();
    if (playingLocked(snapshotLocked())) {
        haltLocked(State::Paused);
    } else if (state_ == State::Paused) {
        reopenForPlayLocked();
        resumeLocked();
    }
}

void AudioMediaDevice::stop() {
    MutexLock lock(mutex_);
    waitForOutputLocked();
    requireOpenLocked();
    haltLocked(State::Stopped);
}

void AudioMediaDevice::eject() {
    MutexLock lock(mutex_);
    requireOpenLocked();
}

std::int64_t AudioMediaDevice::position() const {
    MutexLock lock(mutex_);
    if (!decoder_) return 0;
    const auto snap = snapshotLocked();
    const std::int64_t length = lengthFrom(snap);
    if (snap.finished) return length;
    // Not the end until the last frame has been heard, whatever the rounding.
    const std::int64_t ms = format_->framesToMs(snap.position);
    return std::clamp<std::int64_t>(ms, 0, std::max<std::int64_t>(length - 1, 0));
}

void AudioMediaDevice::setPosition(std::int64_t ms) {
    MutexLock lock(mutex_);
    waitForOutputLocked();
    requireOpenLocked();
    haltLocked(State::Stopped);
    const std::int64_t length = lengthFrom(queue_->snapshot());
    const std::int64_t target = std::clamp<std::int64_t>(ms, 0, length);
    restartAtLocked(format_->msToFrames(target), target == length, false);
}

std::int64_t AudioMediaDevice::length() const {
    MutexLock lock(mutex_);
    requireOpenLocked();
    return lengthFrom(queue_->snapshot());
}

MediaMode AudioMediaDevice::mode() const {
    MutexLock lock(mutex_);
    if (!decoder_) return MediaMode::NotOpen;
    if (playingLocked(snapshotLocked())) return MediaMode::Playing;
    return state_ == State::Paused ? MediaMode::Paused : MediaMode::Stopped;
}

void AudioMediaDevice::poll() {
    MutexLock lock(mutex_);
    waitForOutputLocked();
    pollLocked();
    tellPendingLocked();
}

bool AudioMediaDevice::outputLost() const {
    MutexLock lock(mutex_);
    return waiting_;
}

std::uint64_t AudioMediaDevice::outputLosses() const {
    MutexLock lock(mutex_);
    return losses_;
}

void AudioMediaDevice::setEventSink(std::function<void(MediaEvent)> sink) {
    MutexLock lock(mutex_);
    sink_ = std::move(sink);
}

std::string AudioMediaDevice::openFile() const {
    MutexLock lock(mutex_);
    return openPath_;
}

void AudioMediaDevice::cue(const std::string& fileName) {
    MutexLock lock(mutex_);
    waitForOutputLocked();
    if (fileName == cuePath_ || !decoder_) return;
    if (cued_) cued_->cancel();
    cued_.reset();
    cuePath_ = fileName;
    decodeThread_.follow(nullptr, {}, 0);
    if (const auto snap = snapshotLocked(); snap.boundary) {
        // Already queued behind this track: decode this one's end again,
        // from what has been heard, without what follows.
        restartAtLocked(snap.position, false, false);
        if (state_ == State::Playing) queue_->setPlaying(true);
    }
    if (fileName.empty()) return;
    // A file that does not open is not cued; at its turn its open says why.
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error)) return;
    try {
        std::shared_ptr<Decoder> next = decoders_.open(fileName, *format_);
        cuedLengthMs_ = std::max<std::int64_t>(next->estimatedLengthMs(), 0);
        cued_ = std::move(next);
    } catch (const MediaError&) {
        return;
    }
    postCueLocked();
}

void AudioMediaDevice::postCueLocked() {
    if (!cued_) return;
    const auto snap = queue_->snapshot();
    if (snap.decoderDone && snap.end && !snap.boundary && !snap.finished) {
        // Cued after the decoder found the end (a short track): go on from there.
        if (queue_->chain(generation_, *snap.end))
            decodeThread_.start(cued_, generation_, 0, format_->channels);
        return;
    }
    decodeThread_.follow(cued_, cuePath_, generation_);
}

void AudioMediaDevice::adoptCuedLocked(const SampleQueue::Snapshot& snap) {
    if (snap.track == track_) return;
    track_ = snap.track;
    if (!cued_) return;
    decoder_ = std::move(cued_);
    estimatedLengthMs_ = cuedLengthMs_;
    openPath_ = std::move(cuePath_);
    cuePath_.clear();
    pending_.push_back(MediaEvent::Continued);
}

void AudioMediaDevice::finishLocked() {
    // All of it has been heard, whatever the callbacks have counted so far.
    queue_->setPlaying(false);
    output_->pause();
    state_ = State::Stopped;
    idleSince_ = std::chrono::steady_clock::now();
    pending_.push_back(MediaEvent::Ended);
}

std::chrono::milliseconds AudioMediaDevice::watchEndLocked() {
    using std::chrono::milliseconds;
    if (!decoder_ || reopening_) return milliseconds{0};
    const auto snap = snapshotLocked();
    adoptCuedLocked(snap);
    if (state_ != State::Playing || !outputOpen_ || waiting_) return milliseconds{0};
    if (snap.finished) {
        finishLocked();
        return milliseconds{0};
    }
    // Looked at again when it is due; the first look comes once its last
    // frames have been handed to the output.
    std::optional<std::int64_t> due = snap.boundary;
    if (!due && snap.decoderDone && snap.queued == 0) due = snap.end;
    if (!due) return milliseconds{0};
    const std::int64_t ms = format_->framesToMs(std::max<std::int64_t>(*due - snap.position, 0));
    return milliseconds{std::clamp<std::int64_t>(ms + 1, 1, 250)};
}

void AudioMediaDevice::tellPendingLocked() {
    if (pending_.empty()) return;
    std::vector<MediaEvent> told;
    told.swap(pending_);
    const auto sink = sink_;
    mutex_.unlock();
    if (sink)
        for (MediaEvent e : told)
            sink(e);
    mutex_.lock();
}

void AudioMediaDevice::runEvents(std::stop_token stop) {
    std::uint64_t seen = queue_->events();
    std::chrono::milliseconds again{0};
    while (!stop.stop_requested()) {
        queue_->waitEvent(seen, stop, again);
        if (stop.stop_requested()) break;
        seen = queue_->events();
        MutexLock lock(mutex_);
        again = watchEndLocked();
        tellPendingLocked();
    }
}

void AudioMediaDevice::waitForOutputLocked() {
    reopened_.wait(mutex_, [&] {
        mutex_.assertHeld();
        return !reopening_;
    });
}

std::optional<OutputFormat> AudioMediaDevice::outputFormat() const {
    MutexLock lock(mutex_);
    return format_;
}

std::optional<std::string> AudioMediaDevice::failure() const {
    MutexLock lock(mutex_);
    return failure_;
}

bool AudioMediaDevice::outputIsOpen() const {
    MutexLock lock(mutex_);
    return outputOpen_;
}

int AudioMediaDevice::reopenCount() const {
    MutexLock lock(mutex_);
    return reopens_;
}

void AudioMediaDevice::requireOpenLocked() const {
    if (!decoder_) throw MediaError(platform::kNoDeviceOpen);
}

// Playing until the end has been heard; the poll then rests the output.
SampleQueue::Snapshot AudioMediaDevice::snapshotLocked() const {
    std::optional<std::int64_t> held;
    // Not while the poll opens the output with the lock released.
    if (outputOpen_ && !reopening_ && state_ == State::Playing) held = output_->heldFrames();
    return queue_->snapshot(held);
}

bool AudioMediaDevice::playingLocked(const SampleQueue::Snapshot& snap) const {
    return state_ == State::Playing && !snap.finished;
}

void AudioMediaDevice::openOutputLocked(bool exact) {
    const OutputFormat wanted = format_.value_or(kDefaultFormat);
    const OutputFormat got = output_->open(wanted, exact || format_.has_value(), feed_);
    outputOpen_ = true;
    failure_.reset();
    if (!format_) format_ = got;
    idleSince_ = std::chrono::steady_clock::now();
    pollWake_.notify_all(); // the rest's countdown starts
}

void AudioMediaDevice::reopenForPlayLocked() {
    if (outputOpen_) return;
    try {
        openOutputLocked(true);
    } catch (const MediaError& e) {
        haltLocked(State::Stopped);
        failure_ = e.what();
        throw;
    }
}

void AudioMediaDevice::restIfIdleLocked() {
    if (state_ == State::Playing || !outputOpen_) return;
    // A device lost meanwhile goes at once (SDL is then let go of a server
    // that may have no sink); play opens another, or says why it cannot.
    const bool lost = output_->failure().has_value();
    if (!lost && std::chrono::steady_clock::now() - idleSince_ < options_.restAfter) return;
    // What it held was counted as heard when it stopped, or it kept it:
    // then decoding goes on from what was heard, and nothing is lost.
    const bool kept = output_->keepsHeldWhilePaused();
    output_->close();
    outputOpen_ = false;
    if (const auto snap = queue_->snapshot(); kept && decoder_ && !snap.finished)
        restartAtLocked(snap.position, false, false);
}

void AudioMediaDevice::configureLocked(const OutputFormat& format) {
    if (queueFormat_ == format) return;
    format_ = queueFormat_ = format;
    feed_.setChannels(format.channels);
    queue_->configure(format.channels, framesIn(options_.queueHigh, format.rate),
                      framesIn(options_.queueLow, format.rate));
}

void AudioMediaDevice::restartAtLocked(std::int64_t frame, bool atEnd, bool newFile) {
    generation_ = queue_->restart(frame, atEnd, newFile);
    // Nothing is queued behind this track any more.
    track_ = queue_->snapshot().track;
    // After the queue's restart, so that the output is not refilled with the old audio.
    if (outputOpen_) output_->discard();
    decodeThread_.start(atEnd ? nullptr : decoder_, generation_, frame, format_->channels);
    if (!atEnd) postCueLocked();
}

void AudioMediaDevice::haltLocked(State state) {
    waiting_ = false; // a lost output is looked for again at play
    queue_->setPlaying(false, outputOpen_ && output_->keepsHeldWhilePaused());
    if (outputOpen_) output_->pause();
    if (state_ == State::Playing) idleSince_ = std::chrono::steady_clock::now();
    state_ = state;
}

void AudioMediaDevice::resumeLocked() {
    queue_->setPlaying(true);
    output_->start();
    state_ = State::Playing;
    pollWake_.notify_all();
}

void AudioMediaDevice::pollLocked() {
    if (state_ != State::Playing) {
        restIfIdleLocked();
        return;
    }
    if (waiting_) {
        retryLocked();
        return;
    }
    if (!outputOpen_) return;
    const auto snap = snapshotLocked();
    adoptCuedLocked(snap);
    if (snap.finished) {
        finishLocked();
        return;
    }
    if (auto why = output_->failure()) {
        loseLocked(*why, snap.position);
        retryLocked();
    }
}

void AudioMediaDevice::loseLocked(const std::string& why, std::int64_t heardFrame) {
    queue_->setPlaying(false);
    output_->close();
    outputOpen_ = false;
    // Whatever the lost device still held was not heard: go on from the count.
    restartAtLocked(heardFrame, false, false);
    failure_ = why;
    waiting_ = true;
    ++losses_;
    pending_.push_back(MediaEvent::OutputLost);
    retryEvery_ = 1;
    pollsToRetry_ = 0;
}

// Opened with the device's lock released, so that the windows' reads of the
// position do not wait on the sound server; every call that would touch the
// output waits instead (waitForOutputLocked).
void AudioMediaDevice::retryLocked() {
    if (pollsToRetry_ > 0) {
        --pollsToRetry_;
        return;
    }
    const OutputFormat format = *format_;
    reopening_ = true;
    mutex_.unlock();
    std::optional<std::string> error;
    try {
        outputUnlocked().open(format, true, feed_);
    } catch (const std::exception& e) {
        // Whatever failed, the lock is taken back and the flag cleared.
        error = e.what();
    }
    mutex_.lock();
    reopening_ = false;
    reopened_.notify_all();
    if (error) {
        // Tried again less and less often, up to kMaxRetryPolls apart.
        failure_ = *error;
        retryEvery_ = std::min(retryEvery_ * 2, kMaxRetryPolls);
        pollsToRetry_ = retryEvery_ - 1;
        return;
    }
    outputOpen_ = true;
    idleSince_ = std::chrono::steady_clock::now();
    if (!waiting_) return; // stopped meanwhile: it rests in its own time
    waiting_ = false;
    failure_.reset();
    ++reopens_;
    pending_.push_back(MediaEvent::OutputBack);
    resumeLocked();
}

std::int64_t AudioMediaDevice::lengthFrom(const SampleQueue::Snapshot& snap) const {
    if (snap.end && format_) return format_->framesToMs(*snap.end);
    // Into the cued track before the event thread has adopted it.
    return snap.track != track_ && cued_ ? cuedLengthMs_ : estimatedLengthMs_;
}

void AudioMediaDevice::runPoll(std::stop_token stop) {
    MutexLock lock(mutex_);
    const auto playing = [&] {
        mutex_.assertHeld();
        return state_ == State::Playing;
    };
    while (!stop.stop_requested()) {
        if (state_ != State::Playing && outputOpen_) {
            // Now and then until the output has been idle long enough to rest.
            const auto next = std::min(idleSince_ + options_.restAfter,
                                       std::chrono::steady_clock::now() + options_.pollInterval);
            pollWake_.wait_until(mutex_, stop, next, playing);
            if (!stop.stop_requested()) pollLocked();
            tellPendingLocked();
            continue;
        }
        if (state_ != State::Playing) {
            pollWake_.wait(mutex_, stop, [&] {
                mutex_.assertHeld();
                return state_ == State::Playing || outputOpen_;
            });
            continue;
        }
        pollWake_.wait_for(mutex_, stop, options_.pollInterval, [] { return false; });
        if (!stop.stop_requested()) pollLocked();
        tellPendingLocked();
    }
}

} // namespace zelk::audio
