#include "backends/audio/AudioBackend.h"

namespace zelk::audio {

std::unique_ptr<AudioBackend> makeAudioBackend() {
    return std::make_unique<AudioBackend>();
}

} // namespace zelk::audio
