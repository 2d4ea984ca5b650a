#pragma once
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <memory>

#include <SDL.h>

#include "backends/audio/AudioOutput.h"

namespace zelk::audio {

// The output through SDL2's callback. SDL picks the device itself
// (SDL_AUDIODRIVER chooses, e.g. dummy or disk); the audio subsystem is up
// exactly while a device is open, and meets a PulseAudio server only once
// the server has been asked whether it has a sink (PulseServer.h).
class SdlOutput final : public AudioOutput {
public:
    SdlOutput() = default;
    ~SdlOutput() override;
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    OutputFormat open(const OutputFormat& wanted, bool exact, AudioSource& source) override;
    void start() override;
    void pause() override;
    void close() override;
    std::optional<std::string> failure() override;

private:
    void letFirstPassGo();
    static void callback(void* self, Uint8* stream, int bytes);
    static std::int64_t nowMs();

    AudioSource* source_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    bool pulse_ = false; // SDL plays through its PulseAudio driver
    bool started_ = false;
    OutputFormat format_;
    std::int64_t bufferFrames_ = 0;
    std::atomic<std::int64_t> lastCallbackMs_{0}; // written by SDL's thread
    std::atomic<bool> firstPass_{false};          // the callback writes silence once
};

// About this many output buffers a second. The output thread wakes once per
// buffer, and a seek is heard at the next one: half a buffer's wait on
// average (SDL 2 has no call that brings the next callback forward), so
// this one number trades wake-ups for seek latency.
inline constexpr int kOutputBuffersPerSecond = 20;

// Frames per output buffer at this rate: a power of two, because SDL's
// dummy, disk and ALSA drivers round any other size up and keep what our
// callback gave beyond it in a queue of their own, where a seek would leave
// stale audio and the latency would be more than one buffer.
constexpr int outputBufferFrames(int rate) {
    return static_cast<int>(
        std::bit_floor(static_cast<unsigned>(std::max(rate / kOutputBuffersPerSecond, 64))));
}

} // namespace zelk::audio
