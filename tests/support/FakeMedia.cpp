/*
 * Simulates playback without sound: while playing, the position is base_ plus the clock time since
 * startedAt_, otherwise base_ alone. settle() brings that state up to the present, ending the
 * track or moving into the cued file; play(), pause(), stop() and the position and mode queries
 * call it first. The timer set by arm() does the same at the track's end, so events are told even
 * when nobody asks.
 */
#include "support/FakeMedia.h"

#include <algorithm>
#include <filesystem>

namespace zelk::test {

using platform::MediaError;
using platform::MediaEvent;
using platform::MediaMode;

void FakeMedia::requireOpen() const {
    if (!open_) throw MediaError(platform::kNoDeviceOpen);
}

void FakeMedia::loseOutput() {
    settle();
    if (mode_ == MediaMode::Playing) {
        // Must come before lost_ is set: from then on position() returns base_ without the time
        // played since startedAt_.
        base_ = position();
        ++losses_;
    }
    const bool tellIt = mode_ == MediaMode::Playing && !lost_;
    lost_ = true;
    disarm();
    if (tellIt) tell(MediaEvent::OutputLost);
}

// As the real device: a play without an output stops and says why.
void FakeMedia::refuseWhileLost() {
    if (!lost_) return;
    if (mode_ == MediaMode::Playing) base_ = position();
    mode_ = MediaMode::Stopped;
    throw MediaError("Не удалось открыть устройство вывода звука: нет");
}

void FakeMedia::restoreOutput() {
    const bool tellIt = lost_ && mode_ == MediaMode::Playing;
    lost_ = false;
    // Time without output does not count: lost at 500 ms and restored 1500 ms later, the track
    // goes on from 500.
    startedAt_ = clock_.nowMs();
    arm();
    if (tellIt) tell(MediaEvent::OutputBack);
}

void FakeMedia::cue(const std::string& fileName) {
    if (open_) cued_ = fileName;
}

void FakeMedia::tell(MediaEvent event) const {
    const_cast<FakeMedia*>(this)->told.push_back(event);
    if (sink_) sink_(event);
}

void FakeMedia::settle() const {
    if (mode_ != MediaMode::Playing || lost_) return;
    std::int64_t pos = base_ + (clock_.nowMs() - startedAt_);
    while (pos >= length_) {
        auto* self = const_cast<FakeMedia*>(this);
        auto next = files_.find(cued_);
        std::error_code error;
        if (cued_.empty() || next == files_.end() ||
            !std::filesystem::is_regular_file(cued_, error)) {
            base_ = length_;
            startedAt_ = clock_.nowMs();
            mode_ = MediaMode::Stopped;
            self->disarm();
            tell(MediaEvent::Ended);
            return;
        }
        // Into the cued file: what was heard past the end is its beginning.
        pos -= length_;
        self->file_ = cued_;
        self->length_ = next->second;
        // Used up before the sink is told, so a sink that cues the following file at once does not
        // have it cleared again.
        self->cued_.clear();
        base_ = 0;
        // Backdates the start by the overrun: 1200 ms into a 1000 ms track puts the next one at
        // 200.
        startedAt_ = clock_.nowMs() - pos;
        self->arm();
        tell(MediaEvent::Continued);
    }
}

void FakeMedia::arm() {
    disarm();
    if (mode_ != MediaMode::Playing || lost_) return;
    const std::int64_t left = std::max<std::int64_t>(length_ - position(), 1);
    endTimer_ = clock_.startTimer(static_cast<int>(left), [this] {
        // Loop timers repeat, so this one is dropped first; arm() sets another only if the device
        // is still playing.
        disarm();
        settle();
        arm();
    });
}

void FakeMedia::disarm() {
    if (endTimer_ != 0) clock_.stopTimer(endTimer_);
    endTimer_ = 0;
}

void FakeMedia::open(const std::string& fileName) {
    log.push_back("open " + fileName);
    // Closing comes before the lookup, so a failed open leaves no file open and no cue.
    close();
    auto it = files_.find(fileName);
    if (it == files_.end()) throw MediaError("Cannot open " + fileName + ": not an audio file");
    open_ = true;
    file_ = fileName;
    cued_.clear();
    length_ = it->second;
    base_ = 0;
    mode_ = MediaMode::Stopped;
}

void FakeMedia::close() {
    disarm();
    cued_.clear();
    open_ = false;
    mode_ = MediaMode::NotOpen;
}

void FakeMedia::play() {
    requireOpen();
    log.push_back("play");
    settle();
    refuseWhileLost();
    // Keeps the time already played, which resetting startedAt_ below would otherwise discard.
    if (mode_ == MediaMode::Playing) base_ = position();
    if (base_ >= length_) base_ = 0;
    startedAt_ = clock_.nowMs();
    mode_ = MediaMode::Playing;
    arm();
}

void FakeMedia::pause() {
    requireOpen();
    log.push_back("pause");
    settle();
    if (mode_ == MediaMode::Playing) {
        base_ = position();
        mode_ = MediaMode::Paused;
    } else if (mode_ == MediaMode::Paused) {
        // Throws before the resume takes effect; the mode ends as Stopped and base_ keeps the
        // paused position.
        refuseWhileLost();
        startedAt_ = clock_.nowMs();
        mode_ = MediaMode::Playing;
    }
    arm();
}

void FakeMedia::stop() {
    requireOpen();
    log.push_back("stop");
    settle();
    // Read while the mode is still Playing, since a stopped device reports the old base_.
    base_ = position();
    mode_ = MediaMode::Stopped;
    disarm();
}

std::int64_t FakeMedia::position() const {
    if (!open_) return 0;
    settle();
    if (mode_ != MediaMode::Playing || lost_) return base_;
    return std::min(length_, base_ + (clock_.nowMs() - startedAt_));
}

void FakeMedia::setPosition(std::int64_t ms) {
    requireOpen();
    log.push_back("seek " + std::to_string(ms));
    base_ = std::clamp<std::int64_t>(ms, 0, length_);
    // A seek stops playback, so play() has to follow to go on from the new position.
    if (mode_ == MediaMode::Playing || mode_ == MediaMode::Paused) mode_ = MediaMode::Stopped;
    disarm();
}

std::int64_t FakeMedia::length() const {
    requireOpen();
    return length_;
}

MediaMode FakeMedia::mode() const {
    settle();
    return mode_;
}

} // namespace zelk::test
