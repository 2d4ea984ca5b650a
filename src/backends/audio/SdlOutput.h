#pragma once
#include <cstdint>

#include <SDL.h>

#include "backends/audio/OutputFormat.h"

namespace zelk::audio {

class OutputGain;
class SampleQueue;

// SDL's audio subsystem and one output device, for as long as this lives.
// SDL picks the output itself (SDL_AUDIODRIVER chooses, e.g. dummy or disk).
// The callback runs on SDL's thread and only touches the queue and the gain.
class SdlOutput {
public:
    // Throws MediaError when there is no sound output.
    SdlOutput(SampleQueue& queue, const OutputGain& gain);
    ~SdlOutput();
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    const OutputFormat& format() const { return format_; }
    int bufferFrames() const { return bufferFrames_; }
    // Running or idle; an idle device plays silence and does not call back.
    void setRunning(bool running);

private:
    static void callback(void* self, Uint8* stream, int bytes);

    // Keeps the subsystem up exactly as long as the device needs it.
    struct Subsystem {
        Subsystem();
        ~Subsystem();
        Subsystem(const Subsystem&) = delete;
        Subsystem& operator=(const Subsystem&) = delete;
    };

    SampleQueue& queue_;
    const OutputGain& gain_;
    Subsystem subsystem_;
    SDL_AudioDeviceID device_ = 0;
    OutputFormat format_;
    int bufferFrames_ = 0;
};

} // namespace zelk::audio
