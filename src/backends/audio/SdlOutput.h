#pragma once
#include <atomic>
#include <chrono>
#include <memory>

#include <SDL.h>

#include "backends/audio/AudioOutput.h"
#include "backends/audio/OutputBuffer.h"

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

} // namespace zelk::audio
