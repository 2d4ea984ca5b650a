/*
 * Builds the backend on the heap, passing on the plug-in's path.
 */
#include "backends/audio/AudioBackend.h"

namespace zelk::audio {

std::unique_ptr<AudioBackend> makeAudioBackend(std::string ffmpegPlugin) {
    return std::make_unique<AudioBackend>(std::move(ffmpegPlugin));
}

} // namespace zelk::audio
