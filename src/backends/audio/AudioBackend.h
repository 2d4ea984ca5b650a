#pragma once
#include <memory>

#include "backends/audio/AudioMediaDevice.h"
#include "backends/audio/LengthOnlyDevice.h"
#include "backends/audio/OutputGain.h"

namespace zelk::audio {

// The media device and the output level it plays at, made together because
// the device applies that level to every sample it sends out.
class AudioBackend {
public:
    platform::MediaDevice& media() { return media_; }
    platform::OutputLevel& outputLevel() { return gain_; }
    platform::MediaDevice& infoMedia() { return info_; }

private:
    OutputGain gain_;
    AudioMediaDevice media_{gain_}; // after the gain it reads
    LengthOnlyDevice info_;
};

std::unique_ptr<AudioBackend> makeAudioBackend();

} // namespace zelk::audio
