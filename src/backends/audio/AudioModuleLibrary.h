#pragma once
#include <memory>
#include <string>

#include "backends/audio/AudioModule.h"

namespace zelk::audio {

// The audio module's shared library, opened by absolute path only (never
// searched for), bound at once and kept out of the global symbol scope. It is
// never unmapped: FFmpeg and SDL stay until the process ends, as if linked.
// Opening is safe on any thread; the object itself is used by one at a time.
class AudioModuleLibrary {
public:
    // Throws std::runtime_error with the loader's own text when the library
    // cannot be loaded or lacks the factory.
    static AudioModuleLibrary open(const std::string& path);

    // A new backend made by the module; release it before the library.
    std::unique_ptr<AudioModule> makeBackend() const;

private:
    struct Closer {
        void operator()(void* handle) const noexcept;
    };

    AudioModuleLibrary(std::unique_ptr<void, Closer> handle, AudioModuleFactory factory)
        : handle_(std::move(handle)), factory_(factory) {}

    std::unique_ptr<void, Closer> handle_;
    AudioModuleFactory factory_;
};

} // namespace zelk::audio
