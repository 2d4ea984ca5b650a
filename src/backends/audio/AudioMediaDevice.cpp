#include "backends/audio/AudioMediaDevice.h"

#include <algorithm>
#include <filesystem>

extern "C" {
#include <libavutil/log.h>
}

#include "backends/audio/Decoder.h"
#include "backends/audio/OutputGain.h"
#include "backends/audio/SdlOutput.h"

namespace zelk::audio {

using platform::MediaError;
using platform::MediaMode;

AudioMediaDevice::AudioMediaDevice(const OutputGain& gain) : gain_(gain), decodeThread_(queue_) {
    // Damaged files are reported through MediaError; FFmpeg's own
    // complaints would only clutter the terminal.
    av_log_set_level(AV_LOG_FATAL);
}

AudioMediaDevice::~AudioMediaDevice() = default;

void AudioMediaDevice::open(const std::string& fileName) {
    close();
    namespace fs = std::filesystem;
    std::error_code error;
    const auto status = fs::status(fileName, error);
    if (!fs::exists(status)) throw MediaError("File not found: " + fileName);
    if (!fs::is_regular_file(status)) throw MediaError("Not an audio file: " + fileName);
    if (!output_) output_ = std::make_unique<SdlOutput>(queue_, gain_);

    auto decoder = std::make_shared<Decoder>(fileName, output_->format());
    estimatedLengthMs_ = std::max<std::int64_t>(decoder->estimatedLengthMs(), 0);
    decoder_ = std::move(decoder);
    state_ = State::Stopped;
    restartAt(0, false, true);
}

void AudioMediaDevice::close() {
    if (!decoder_) return;
    halt(State::Stopped);
    const std::uint64_t generation = queue_.restart(0, false, true);
    decodeThread_.start(nullptr, generation, 0, output_->format().channels);
    decoder_.reset();
}

void AudioMediaDevice::play() {
    requireOpen();
    if (queue_.snapshot().finished)
        restartAt(0, false, false);
    else if (state_ == State::Playing)
        return;
    resume();
}

void AudioMediaDevice::pause() {
    requireOpen();
    switch (mode()) {
    case MediaMode::Playing:
        halt(State::Paused);
        break;
    case MediaMode::Paused:
        resume();
        break;
    default:
        break;
    }
}

void AudioMediaDevice::stop() {
    requireOpen();
    halt(State::Stopped);
}

void AudioMediaDevice::eject() {
    requireOpen();
}

std::int64_t AudioMediaDevice::position() const {
    if (!decoder_) return 0;
    const auto snap = queue_.snapshot();
    settle(snap);
    const std::int64_t length = lengthFrom(snap);
    if (snap.finished) return length;
    // Not the end until the last frame has been heard, whatever the rounding.
    const std::int64_t ms = output_->format().framesToMs(snap.position);
    return std::clamp<std::int64_t>(ms, 0, std::max<std::int64_t>(length - 1, 0));
}

void AudioMediaDevice::setPosition(std::int64_t ms) {
    requireOpen();
    halt(State::Stopped);
    const std::int64_t length = lengthFrom(queue_.snapshot());
    const std::int64_t target = std::clamp<std::int64_t>(ms, 0, length);
    restartAt(output_->format().msToFrames(target), target == length, false);
}

std::int64_t AudioMediaDevice::length() const {
    requireOpen();
    return lengthFrom(queue_.snapshot());
}

MediaMode AudioMediaDevice::mode() const {
    if (!decoder_) return MediaMode::NotOpen;
    settle(queue_.snapshot());
    switch (state_) {
    case State::Playing:
        return MediaMode::Playing;
    case State::Paused:
        return MediaMode::Paused;
    default:
        return MediaMode::Stopped;
    }
}

std::optional<OutputFormat> AudioMediaDevice::outputFormat() const {
    if (!output_) return std::nullopt;
    return output_->format();
}

void AudioMediaDevice::requireOpen() const {
    if (!decoder_) throw MediaError("No MCI device open");
}

void AudioMediaDevice::restartAt(std::int64_t frame, bool atEnd, bool newFile) {
    const std::uint64_t generation = queue_.restart(frame, atEnd, newFile);
    const int channels = output_->format().channels;
    decodeThread_.start(atEnd ? nullptr : decoder_, generation, frame, channels);
}

void AudioMediaDevice::halt(State state) {
    queue_.setPlaying(false);
    output_->setRunning(false);
    state_ = state;
}

void AudioMediaDevice::resume() {
    queue_.setPlaying(true);
    output_->setRunning(true);
    state_ = State::Playing;
}

void AudioMediaDevice::settle(const SampleQueue::Snapshot& snap) const {
    if (state_ != State::Playing || !snap.finished) return;
    output_->setRunning(false);
    state_ = State::Stopped;
}

std::int64_t AudioMediaDevice::lengthFrom(const SampleQueue::Snapshot& snap) const {
    return snap.end ? output_->format().framesToMs(*snap.end) : estimatedLengthMs_;
}

} // namespace zelk::audio
