#pragma once
#include "platform/MediaDevice.h"

namespace zelk::audio {

// The audio backend as the loadable module (the decoders and SDL) hands it out to
// the executable, which links neither. Released through its own virtual
// destructor, so the module's code frees what the module made.
class AudioModule {
public:
    virtual ~AudioModule() = default;
    virtual platform::MediaDevice& media() = 0;
    virtual platform::OutputLevel& outputLevel() = 0;
    // A second device that only reads lengths, for the track properties.
    virtual platform::MediaDevice& infoMedia() = 0;
};

// The module's one exported function: a new backend owned by the caller.
// Throws std::exception when the backend cannot be made.
using AudioModuleFactory = AudioModule* (*)();
inline constexpr const char* kAudioModuleFactory = "zelk_audio_module_create";

} // namespace zelk::audio

// Defined in the module only (AudioModuleEntry.cpp).
extern "C" __attribute__((visibility("default"))) zelk::audio::AudioModule*
zelk_audio_module_create();
