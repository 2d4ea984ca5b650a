#pragma once
#include <memory>
#include <string>

#include "backends/audio/AudioMediaDevice.h"
#include "backends/audio/DecoderTable.h"
#include "backends/audio/LengthOnlyDevice.h"
#include "backends/audio/OutputGain.h"

namespace zelk::audio {

// The media device and the output level it plays at, made together because
// the device applies that level to every sample it sends out.
class AudioBackend {
public:
    // The FFmpeg plug-in, loaded when a file first needs it (an absolute path).
    explicit AudioBackend(std::string ffmpegPlugin) : decoders_(std::move(ffmpegPlugin)) {}

    platform::MediaDevice& media() { return media_; }
    platform::OutputLevel& outputLevel() { return gain_; }
    platform::MediaDevice& infoMedia() { return info_; }

private:
    OutputGain gain_;
    DecoderTable decoders_;
    AudioMediaDevice media_{gain_, decoders_}; // after what it reads
    LengthOnlyDevice info_{decoders_};
};

std::unique_ptr<AudioBackend> makeAudioBackend(std::string ffmpegPlugin);

} // namespace zelk::audio
