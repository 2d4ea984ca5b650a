/*
 * Plays files without sound by computing the position from the virtual clock: while playing it is
 * base_ plus the time since startedAt_. No timer marks the end of a file; settle notices it when a
 * method next asks, which is why const methods change mutable state. Calls that change the mode
 * settle first, then save the position in base_.
 */
#include "support/FakeMedia.h"

#include <algorithm>

namespace zelk::test {

using platform::MediaError;
using platform::MediaMode;

void FakeMedia::requireOpen() const {
    if (!open_) throw MediaError(platform::kNoDeviceOpen);
}

void FakeMedia::loseOutput() {
    settle();
    if (mode_ == MediaMode::Playing) {
        base_ = position();
        ++losses_;
    }
    lost_ = true;
}

// As the real device: a play without an output stops and says why.
void FakeMedia::refuseWhileLost() {
    if (!lost_) return;
    if (mode_ == MediaMode::Playing) base_ = position();
    mode_ = MediaMode::Stopped;
    throw MediaError("Не удалось открыть устройство вывода звука: нет");
}

void FakeMedia::restoreOutput() {
    lost_ = false;
    // Restarts the count from now, so the time without output is not added to the position saved
    // by loseOutput.
    startedAt_ = clock_.nowMs();
}

// With length 400, started at clock 1000 from 0, a call at 1500 finds 500, sets the position to
// 400 and stops.
void FakeMedia::settle() const {
    if (mode_ != MediaMode::Playing || lost_) return;
    std::int64_t pos = base_ + (clock_.nowMs() - startedAt_);
    if (pos >= length_) {
        base_ = length_;
        startedAt_ = clock_.nowMs();
        mode_ = MediaMode::Stopped;
    }
}

void FakeMedia::open(const std::string& fileName) {
    log.push_back("open " + fileName);
    // Closing before the lookup means a failed open leaves no earlier file open.
    close();
    auto it = files_.find(fileName);
    if (it == files_.end()) throw MediaError("Cannot open " + fileName + ": not an audio file");
    open_ = true;
    file_ = fileName;
    length_ = it->second;
    base_ = 0;
    mode_ = MediaMode::Stopped;
}

void FakeMedia::close() {
    open_ = false;
    mode_ = MediaMode::NotOpen;
}

void FakeMedia::play() {
    requireOpen();
    log.push_back("play");
    settle();
    refuseWhileLost();
    // Saves the time played so far; resetting startedAt_ alone would jump back to the old base_.
    if (mode_ == MediaMode::Playing) base_ = position();
    // Playing from the end starts over.
    if (base_ >= length_) base_ = 0;
    startedAt_ = clock_.nowMs();
    mode_ = MediaMode::Playing;
}

void FakeMedia::pause() {
    requireOpen();
    log.push_back("pause");
    settle();
    if (mode_ == MediaMode::Playing) {
        base_ = position();
        mode_ = MediaMode::Paused;
    } else if (mode_ == MediaMode::Paused) {
        refuseWhileLost();
        startedAt_ = clock_.nowMs();
        mode_ = MediaMode::Playing;
    }
}

void FakeMedia::stop() {
    requireOpen();
    log.push_back("stop");
    settle();
    // Read before the mode changes, since position() ignores the clock once stopped. Stopping
    // keeps the place.
    base_ = position();
    mode_ = MediaMode::Stopped;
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
    // A seek leaves the device stopped, so play() must follow to go on.
    if (mode_ == MediaMode::Playing || mode_ == MediaMode::Paused) mode_ = MediaMode::Stopped;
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
