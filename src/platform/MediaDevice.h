#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace zelk::platform {

// The device's modes; the windows only tell playing and paused from the rest.
enum class MediaMode { NotOpen, Stopped, Playing, Paused };

// What the device tells as soon as it knows, rather than when asked.
enum class MediaEvent {
    Ended,      // the whole stream has been heard; the mode is stopped
    Continued,  // the cued file followed without a gap: it is the open one now
    OutputLost, // see outputLost()
    OutputBack,
};

// Every failure of the device carries a text meant for the user.
class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of the error for a call that needs an open file.
inline constexpr const char* kNoDeviceOpen = "Устройство воспроизведения не открыто";

// One audio file at a time, synchronous as far as the caller can tell.
// Times are milliseconds of the track. While no file is open, play, pause,
// stop, eject, length and setPosition throw MediaError(kNoDeviceOpen).
class MediaDevice {
public:
    virtual ~MediaDevice() = default;

    // Closes the open file, then opens this one; the length is known on return.
    // On failure throws MediaError and no file is open afterwards.
    virtual void open(const std::string& fileName) = 0;
    virtual void close() = 0;
    // Plays from the current position; at the end it starts again from 0.
    virtual void play() = 0;
    // Toggle: playing -> paused, paused -> playing.
    virtual void pause() = 0;
    // Stops; the file stays open.
    virtual void stop() = 0;
    virtual void eject() = 0;
    // What has actually been heard; equals length() exactly once the whole
    // stream has been played, never before.
    virtual std::int64_t position() const = 0;
    // Moves there; the device then stands still until play().
    virtual void setPosition(std::int64_t ms) = 0;
    virtual std::int64_t length() const = 0;
    virtual MediaMode mode() const = 0;
    // While playing: the sound output is gone. The position stands where it
    // was heard, the mode stays playing, and playback goes on by itself once
    // an output is back. False while paused or stopped: that is told at
    // play. Devices that never play (lengths only) keep the default.
    virtual bool outputLost() const { return false; }
    // How many times the output has been lost while playing: a loss that comes
    // again soon after one healed is a new one, even if no one looked between.
    virtual std::uint64_t outputLosses() const { return 0; }

    // Told on one of the device's own threads, never with its lock held: the
    // receiver hands it to its own thread. Set before the first open.
    virtual void setEventSink(std::function<void(MediaEvent)> /*sink*/) {}
    // The file to go on with when the open one ends while playing, with no
    // gap between them (empty: none). Replaces the previous cue; a file that
    // cannot be opened, or is gone by its turn, is dropped without a word and
    // the stream just ends. Devices that cannot go on keep the default.
    virtual void cue(const std::string& /*fileName*/) {}
    // The file open now: after Continued, the one that was cued.
    virtual std::string openFile() const { return {}; }
};

// The output level of wave device 0: left channel in the low 16 bits, right
// in the high 16 bits; 0xFFFF is unity gain.
class OutputLevel {
public:
    virtual ~OutputLevel() = default;
    virtual void setLevel(std::uint32_t word) = 0;
    virtual std::uint32_t level() const = 0;
};

} // namespace zelk::platform
