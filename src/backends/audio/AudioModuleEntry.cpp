// The entry of zelkmusic-audio.so: the only symbol it exports.
#include <memory>

#include "backends/audio/AudioBackend.h"
#include "backends/audio/AudioModule.h"
#include "backends/audio/FfmpegPlugin.h"

namespace zelk::audio {
namespace {

class ModuleBackend final : public AudioModule {
public:
    platform::MediaDevice& media() override { return backend_.media(); }
    platform::OutputLevel& outputLevel() override { return backend_.outputLevel(); }
    platform::MediaDevice& infoMedia() override { return backend_.infoMedia(); }

private:
    // FFmpeg's plug-in lies beside this module.
    AudioBackend backend_{ffmpegPluginBesideThisCode()};
};

} // namespace
} // namespace zelk::audio

zelk::audio::AudioModule* zelk_audio_module_create() {
    // The caller owns it at once (AudioModuleLibrary::makeBackend).
    return std::make_unique<zelk::audio::ModuleBackend>().release();
}
