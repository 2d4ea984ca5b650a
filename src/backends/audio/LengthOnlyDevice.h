#pragma once
#include <cstdint>
#include <string>

#include "platform/MediaDevice.h"

namespace zelk::audio {

// A device that opens a file only to learn its length: the decoder probes
// it as the player's device would, nothing is decoded through and no sound
// output is ever opened. It cannot play.
class DecoderTable;

class LengthOnlyDevice final : public platform::MediaDevice {
public:
    // The table must outlive the device.
    explicit LengthOnlyDevice(const DecoderTable& decoders) : decoders_(decoders) {}
    void open(const std::string& fileName) override;
    void close() override { open_ = false; }
    void play() override { unsupported(); }
    void pause() override { unsupported(); }
    void stop() override { unsupported(); }
    void eject() override { unsupported(); }
    std::int64_t position() const override { return 0; }
    void setPosition(std::int64_t) override { unsupported(); }
    std::int64_t length() const override;
    platform::MediaMode mode() const override {
        return open_ ? platform::MediaMode::Stopped : platform::MediaMode::NotOpen;
    }

private:
    void unsupported() const;
    const DecoderTable& decoders_;
    bool open_ = false;
    std::int64_t length_ = 0;
};

} // namespace zelk::audio
