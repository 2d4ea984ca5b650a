#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backends/audio/DecodeThread.h"
#include "backends/audio/OutputFormat.h"
#include "backends/audio/SampleQueue.h"
#include "platform/MediaDevice.h"

namespace zelk::audio {

class Decoder;
class OutputGain;
class SdlOutput;

// The media device over FFmpeg and SDL: one file at a time, decoded on its
// own thread, played by SDL's callback, the position counted in frames the
// output has actually played. Public methods belong to the UI thread.
class AudioMediaDevice final : public platform::MediaDevice {
public:
    // The gain must outlive the device; the output reads it as it plays.
    explicit AudioMediaDevice(const OutputGain& gain);
    ~AudioMediaDevice() override;

    void open(const std::string& fileName) override;
    void close() override;
    void play() override;
    void pause() override;
    void stop() override;
    void eject() override;
    std::int64_t position() const override;
    void setPosition(std::int64_t ms) override;
    std::int64_t length() const override;
    platform::MediaMode mode() const override;

    // The format of the sound output, once the first file has opened it.
    std::optional<OutputFormat> outputFormat() const;

private:
    enum class State { Stopped, Playing, Paused };

    void requireOpen() const;
    // Drops what is buffered and decodes from this track frame, standing still.
    void restartAt(std::int64_t frame, bool atEnd, bool newFile);
    void halt(State state);
    void resume();
    std::int64_t lengthFrom(const SampleQueue::Snapshot& snap) const;
    // Once the end has been played the output rests until the next play.
    void settle(const SampleQueue::Snapshot& snap) const;

    const OutputGain& gain_;
    SampleQueue queue_;
    std::unique_ptr<SdlOutput> output_; // opened with the first file, kept
    std::shared_ptr<Decoder> decoder_;  // the open file; shared with the decode thread
    std::int64_t estimatedLengthMs_ = 0;
    mutable State state_ = State::Stopped; // settle() stops it at the end
    DecodeThread decodeThread_;            // last: stopped before the queue and output go
};

} // namespace zelk::audio
