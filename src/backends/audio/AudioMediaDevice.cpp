#include "backends/audio/AudioMediaDevice.h"

#include <algorithm>
#include <filesystem>

#include "backends/audio/Decoder.h"
#include "backends/audio/DecoderErrors.h"
#include "backends/audio/DecoderTable.h"
#include "backends/audio/OutputGain.h"
#include "backends/audio/SdlOutput.h"

namespace zelk::audio {

using platform::MediaError;
using platform::MediaMode;

namespace {

// What the decoder makes while no output has told its own format.
constexpr OutputFormat kDefaultFormat{44100, 2};

std::size_t framesIn(std::chrono::milliseconds span, int rate) {
    return static_cast<std::size_t>(OutputFormat{rate, 1}.msToFrames(span.count()));
}

} // namespace

void AudioMediaDevice::Feed::render(std::span<std::int16_t> out, std::int64_t latencyFrames) {
    queue_.fill(out, latencyFrames);
    const int channels = channels_.load(std::memory_order_relaxed);
    gain_.apply(out.data(), out.size() / static_cast<std::size_t>(channels), channels);
}

AudioMediaDevice::AudioMediaDevice(const OutputGain& gain, const DecoderTable& decoders)
    : AudioMediaDevice(gain, decoders, std::make_unique<SdlOutput>(), Options{}) {}

AudioMediaDevice::AudioMediaDevice(const OutputGain& gain, const DecoderTable& decoders,
                                   std::unique_ptr<AudioOutput> output, Options options)
    : gain_(gain), decoders_(decoders), options_(options), queue_(std::make_shared<SampleQueue>()),
      feed_(*queue_, gain_), output_(std::move(output)), decodeThread_(queue_) {
    if (options_.pollInterval.count() > 0)
        poller_ = std::jthread([this](std::stop_token stop) { runPoll(stop); });
}

AudioMediaDevice::~AudioMediaDevice() {
    poller_ = std::jthread(); // asks it to stop and joins it
    std::lock_guard lock(mutex_);
    if (decoder_) decoder_->cancel();
    output_->close(); // no callback after this
    outputOpen_ = false;
    // The decode thread goes next, waiting for it a moment at most.
}

void AudioMediaDevice::open(const std::string& fileName) {
    std::lock_guard lock(mutex_);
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
    state_ = State::Stopped;
    restartAtLocked(0, false, true);
}

void AudioMediaDevice::close() {
    std::lock_guard lock(mutex_);
    closeLocked();
}

void AudioMediaDevice::closeLocked() {
    if (!decoder_) return;
    haltLocked(State::Stopped);
    const std::uint64_t generation = queue_->restart(0, false, true);
    decodeThread_.start(nullptr, generation, 0, format_->channels);
    decoder_->cancel(); // the step under way, if any, ends at once
    decoder_.reset();
}

void AudioMediaDevice::play() {
    std::lock_guard lock(mutex_);
    requireOpenLocked();
    reopenForPlayLocked();
    const auto snap = queue_->snapshot();
    if (snap.finished)
        restartAtLocked(0, false, false);
    else if (playingLocked(snap))
        return;
    resumeLocked();
}

void AudioMediaDevice::pause() {
    std::lock_guard lock(mutex_);
    requireOpenLocked();
    if (playingLocked(queue_->snapshot())) {
        haltLocked(State::Paused);
    } else if (state_ == State::Paused) {
        reopenForPlayLocked();
        resumeLocked();
    }
}

void AudioMediaDevice::stop() {
    std::lock_guard lock(mutex_);
    requireOpenLocked();
    haltLocked(State::Stopped);
}

void AudioMediaDevice::eject() {
    std::lock_guard lock(mutex_);
    requireOpenLocked();
}

std::int64_t AudioMediaDevice::position() const {
    std::lock_guard lock(mutex_);
    if (!decoder_) return 0;
    const auto snap = queue_->snapshot();
    const std::int64_t length = lengthFrom(snap);
    if (snap.finished) return length;
    // Not the end until the last frame has been heard, whatever the rounding.
    const std::int64_t ms = format_->framesToMs(snap.position);
    return std::clamp<std::int64_t>(ms, 0, std::max<std::int64_t>(length - 1, 0));
}

void AudioMediaDevice::setPosition(std::int64_t ms) {
    std::lock_guard lock(mutex_);
    requireOpenLocked();
    haltLocked(State::Stopped);
    const std::int64_t length = lengthFrom(queue_->snapshot());
    const std::int64_t target = std::clamp<std::int64_t>(ms, 0, length);
    restartAtLocked(format_->msToFrames(target), target == length, false);
}

std::int64_t AudioMediaDevice::length() const {
    std::lock_guard lock(mutex_);
    requireOpenLocked();
    return lengthFrom(queue_->snapshot());
}

MediaMode AudioMediaDevice::mode() const {
    std::lock_guard lock(mutex_);
    if (!decoder_) return MediaMode::NotOpen;
    if (playingLocked(queue_->snapshot())) return MediaMode::Playing;
    return state_ == State::Paused ? MediaMode::Paused : MediaMode::Stopped;
}

void AudioMediaDevice::poll() {
    std::lock_guard lock(mutex_);
    pollLocked();
}

std::optional<OutputFormat> AudioMediaDevice::outputFormat() const {
    std::lock_guard lock(mutex_);
    return format_;
}

std::optional<std::string> AudioMediaDevice::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

bool AudioMediaDevice::outputIsOpen() const {
    std::lock_guard lock(mutex_);
    return outputOpen_;
}

int AudioMediaDevice::reopenCount() const {
    std::lock_guard lock(mutex_);
    return reopens_;
}

void AudioMediaDevice::requireOpenLocked() const {
    if (!decoder_) throw MediaError(platform::kNoDeviceOpen);
}

// Playing until the end has been heard; the poll then rests the output.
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
    if (std::chrono::steady_clock::now() - idleSince_ < options_.restAfter) return;
    // What it held was counted as heard when it stopped; nothing is lost.
    output_->close();
    outputOpen_ = false;
}

void AudioMediaDevice::configureLocked(const OutputFormat& format) {
    if (queueFormat_ == format) return;
    format_ = queueFormat_ = format;
    feed_.setChannels(format.channels);
    queue_->configure(format.channels, framesIn(options_.queueHigh, format.rate),
                      framesIn(options_.queueLow, format.rate));
}

void AudioMediaDevice::restartAtLocked(std::int64_t frame, bool atEnd, bool newFile) {
    const std::uint64_t generation = queue_->restart(frame, atEnd, newFile);
    decodeThread_.start(atEnd ? nullptr : decoder_, generation, frame, format_->channels);
}

void AudioMediaDevice::haltLocked(State state) {
    queue_->setPlaying(false);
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
    if (!outputOpen_) return;
    const auto snap = queue_->snapshot();
    if (snap.finished) {
        output_->pause();
        state_ = State::Stopped;
        idleSince_ = std::chrono::steady_clock::now();
        return;
    }
    if (auto why = output_->failure()) recoverLocked(*why, snap.position);
}

void AudioMediaDevice::recoverLocked(const std::string& why, std::int64_t heardFrame) {
    queue_->setPlaying(false);
    output_->close();
    outputOpen_ = false;
    // Whatever the lost device still held was not heard: go on from the count.
    restartAtLocked(heardFrame, false, false);
    try {
        openOutputLocked(true);
        ++reopens_;
        resumeLocked();
    } catch (const MediaError& e) {
        state_ = State::Stopped;
        failure_ = std::string(e.what()) + " (" + why + ")";
    }
}

std::int64_t AudioMediaDevice::lengthFrom(const SampleQueue::Snapshot& snap) const {
    return snap.end && format_ ? format_->framesToMs(*snap.end) : estimatedLengthMs_;
}

void AudioMediaDevice::runPoll(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (state_ != State::Playing && outputOpen_) {
            // Once more when the output has been idle long enough to rest.
            pollWake_.wait_until(lock, stop, idleSince_ + options_.restAfter,
                                 [&] { return state_ == State::Playing; });
            if (!stop.stop_requested()) pollLocked();
            continue;
        }
        if (state_ != State::Playing) {
            pollWake_.wait(lock, stop, [&] { return state_ == State::Playing || outputOpen_; });
            continue;
        }
        pollWake_.wait_for(lock, stop, options_.pollInterval, [] { return false; });
        if (!stop.stop_requested()) pollLocked();
    }
}

} // namespace zelk::audio
