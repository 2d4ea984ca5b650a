#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "backends/audio/OutputFormat.h"

namespace zelk::audio {

// What an output plays: it asks for one buffer at a time on its own thread
// (the output thread of ThreadingContract.h).
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Fills `out` (interleaved 16-bit samples of the open format). A frame
    // handed over is heard once `latencyFrames` more frames have been
    // handed over after it.
    virtual void render(std::span<std::int16_t> out, std::int64_t latencyFrames) = 0;
};

// One sound output device. UI or poll thread only, under the device's lock.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Opens the default device for this format, paused. With `exact` false
    // the device may pick another rate and channel count; the format it
    // plays is returned. Throws platform::MediaError with a text for the user.
    virtual OutputFormat open(const OutputFormat& wanted, bool exact, AudioSource& source) = 0;
    // Calls back from now on / stops calling back; buffers already handed
    // over still play out.
    virtual void start() = 0;
    virtual void pause() = 0;
    // No callback runs once this returns; does nothing when not open.
    virtual void close() = 0;
    // Why the open device stopped working (removed, server gone, stalled
    // while started); nullopt while it works.
    virtual std::optional<std::string> failure() = 0;
};

} // namespace zelk::audio
