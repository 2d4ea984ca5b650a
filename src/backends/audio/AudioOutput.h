#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "backends/audio/OutputFormat.h"

namespace zelk::audio {

// What an output plays: it asks for one buffer at a time on its own thread
// (the output thread of AudioMediaDevice.h).
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Fills `out` (interleaved 16-bit samples of the open format). A frame
    // handed over is heard once `latencyFrames` more frames have been
    // handed over after it.
    virtual void render(std::span<std::int16_t> out, std::int64_t latencyFrames) = 0;
    // Whether `frames` frames can be rendered now without padding them with
    // silence, or nothing more is coming. An output that has just dropped
    // what it held waits for this before writing again.
    virtual bool ready(std::size_t /*frames*/) const { return true; }
    // The output level (left in the low 16 bits, right in the high ones,
    // 0xFFFF each at unity), for an output that sets it on its own stream.
    virtual std::uint32_t level() const { return 0xFFFFFFFFu; }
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
    // Drops what was handed over and not yet heard (a seek, another file):
    // the next buffers are heard at once. SDL 2 has no call for it, so its
    // output keeps the default, and the stale buffers play out.
    virtual void discard() {}
    // Frames handed over and not yet heard, at this moment: the position
    // moves on between callbacks that come seldom. nullopt when the device
    // cannot tell; then what the callbacks were told counts.
    virtual std::optional<std::int64_t> heldFrames() { return std::nullopt; }
    // Whether what it holds at pause is kept and heard after start (a
    // server's corked stream), rather than played out at once (SDL).
    virtual bool keepsHeldWhilePaused() const { return false; }
    // Whether it sets the source's level on its stream, so that a change is
    // heard at once however much it holds; the source then leaves the
    // samples as they are. levelChanged() may come on any thread, also while
    // the output opens or closes.
    virtual bool setsLevel() const { return false; }
    virtual void levelChanged() {}
    // No callback runs once this returns; does nothing when not open.
    virtual void close() = 0;
    // Why the open device stopped working (removed, server gone, stalled
    // while started); nullopt while it works.
    virtual std::optional<std::string> failure() = 0;
};

} // namespace zelk::audio
