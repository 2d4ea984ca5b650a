#pragma once
#include <memory>
#include <string>

#include "backends/audio/AudioModule.h"
#include "backends/audio/TrustedLibrary.h"

namespace zelk::audio {

// The audio module's shared library (see TrustedLibrary for how it is
// opened and which copies are trusted). The object is used by one thread at
// a time.
class AudioModuleLibrary {
public:
    // Throws AudioModuleError naming the reason when the library is refused,
    // cannot be loaded or lacks the factory.
    static AudioModuleLibrary open(const std::string& path);

    // A new backend made by the module; release it before the library.
    std::unique_ptr<AudioModule> makeBackend() const;

private:
    AudioModuleLibrary(TrustedLibrary library, AudioModuleFactory factory)
        : library_(std::move(library)), factory_(factory) {}

    TrustedLibrary library_;
    AudioModuleFactory factory_;
};

} // namespace zelk::audio
