#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "backends/audio/AudioOutput.h"
#include "platform/MediaDevice.h"

namespace zelk::test {

// A sound output without sound or clock: it asks for buffers only when the
// test says time has passed (advance), and misbehaves on request: a given
// latency, stalls, a device that vanishes mid-stream, one that refuses to
// open. advance() may run on a thread of its own (a benchmark's clock); one
// lock, taken before the queue's as a real device's is, guards the rest.
class NullOutput final : public audio::AudioOutput {
public:
    // The format it prefers when the caller lets it choose.
    audio::OutputFormat preferred{44100, 2};
    int bufferMs = 40;
    int latencyMs = 0; // the device holds this much after each buffer
    bool refuseOpen = false;
    bool keep = true;       // keep what was played, in `played`
    bool keepsHeld = false; // what it holds at pause plays after start (a corked stream)
    // Runs at the start of every open, outside the output's lock: a test
    // makes an open as slow as a sound server's with it.
    std::function<void()> whileOpening;

    audio::OutputFormat open(const audio::OutputFormat& wanted, bool exact,
                             audio::AudioSource& source) override {
        if (whileOpening) whileOpening();
        std::lock_guard lock(mutex_);
        ++opens;
        if (refuseOpen)
            throw platform::MediaError("Не удалось открыть устройство вывода звука: нет");
        format_ = exact ? wanted : preferred;
        source_ = &source;
        started_ = gone_ = false;
        return format_;
    }
    void start() override {
        std::lock_guard lock(mutex_);
        started_ = source_ != nullptr;
    }
    void pause() override {
        std::lock_guard lock(mutex_);
        started_ = false;
    }
    void close() override {
        std::lock_guard lock(mutex_);
        source_ = nullptr;
        started_ = gone_ = false;
    }
    bool keepsHeldWhilePaused() const override { return keepsHeld; }
    std::optional<std::string> failure() override {
        std::lock_guard lock(mutex_);
        if (gone_ && source_) return std::string("устройство вывода звука отключено");
        return std::nullopt;
    }

    // Lets this much time pass: one callback per buffer while started.
    void advance(int ms) {
        std::lock_guard lock(mutex_);
        for (elapsedMs_ += ms; elapsedMs_ >= bufferMs; elapsedMs_ -= bufferMs) {
            if (stallMs_ > 0) {
                stallMs_ -= bufferMs;
                continue;
            }
            if (!started_ || gone_ || !source_) continue;
            const std::int64_t frames = bufferFrames();
            std::vector<std::int16_t> buffer(static_cast<std::size_t>(frames * format_.channels));
            source_->render(buffer, frames + format_.msToFrames(latencyMs));
            ++callbacks;
            if (keep) played.insert(played.end(), buffer.begin(), buffer.end());
            if (onBuffer) onBuffer(buffer);
        }
    }
    // The next `ms` of advance() bring no callback.
    void stall(int ms) {
        std::lock_guard lock(mutex_);
        stallMs_ = ms;
    }
    // The device is gone: no more callbacks, and failure() says so.
    void vanish() {
        std::lock_guard lock(mutex_);
        gone_ = true;
    }

    bool isOpen() const {
        std::lock_guard lock(mutex_);
        return source_ != nullptr;
    }
    bool started() const {
        std::lock_guard lock(mutex_);
        return started_;
    }
    std::int64_t bufferFrames() const { return format_.msToFrames(bufferMs); }
    const audio::OutputFormat& format() const { return format_; }

    int opens = 0;
    int callbacks = 0;
    std::vector<std::int16_t> played; // interleaved
    // Sees every buffer as it goes out, on the thread that advances.
    std::function<void(std::span<const std::int16_t>)> onBuffer;

private:
    mutable std::mutex mutex_;
    audio::OutputFormat format_;
    audio::AudioSource* source_ = nullptr;
    bool started_ = false;
    bool gone_ = false;
    int elapsedMs_ = 0;
    int stallMs_ = 0;
};

} // namespace zelk::test
