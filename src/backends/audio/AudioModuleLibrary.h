#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "backends/audio/AudioModule.h"

namespace zelk::audio {

// Why the audio module cannot be had, in words for the user (Russian).
class AudioModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The audio module's shared library, opened by absolute path only (never
// searched for), bound at once and kept out of the global symbol scope. It is
// never unmapped: FFmpeg and SDL stay until the process ends, as if linked.
// Opening is safe on any thread; the object itself is used by one at a time.
class AudioModuleLibrary {
public:
    // Loads only a module that nobody but this user or root can have put
    // there (see moduleTrustProblem). Throws AudioModuleError naming the
    // reason when the library is refused, cannot be loaded or lacks the factory.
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

// As the dynamic loader's secure mode asks of a library: the file (links
// resolved) and its folder are owned by this user or root and writable by
// neither group nor others. The reason it fails, or nothing when it passes.
std::optional<std::string> moduleTrustProblem(const std::string& path);

} // namespace zelk::audio
