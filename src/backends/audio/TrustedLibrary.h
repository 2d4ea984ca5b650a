#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace zelk::audio {

// Why a module cannot be had, in words for the user (Russian).
class AudioModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A shared library of the player's own (the audio module, the FFmpeg
// plug-in), opened by absolute path only (never searched for), bound at once
// and kept out of the global symbol scope. It is never unmapped: what it
// brings stays until the process ends, as if linked. Opening is safe on any
// thread.
class TrustedLibrary {
public:
    // Loads only a library that nobody but this user or root can have put
    // there (see moduleTrustProblem). Throws AudioModuleError naming the
    // reason when it is refused or cannot be loaded.
    static TrustedLibrary open(const std::string& path);

    // The exported symbol; throws AudioModuleError when there is none.
    void* symbol(const char* name) const;

private:
    struct Closer {
        void operator()(void* handle) const noexcept;
    };
    TrustedLibrary(std::unique_ptr<void, Closer> handle, std::string path)
        : handle_(std::move(handle)), path_(std::move(path)) {}

    std::unique_ptr<void, Closer> handle_;
    std::string path_; // links resolved
};

// As the dynamic loader's secure mode asks of a library: the file (links
// resolved) and its folder are owned by this user or root and writable by
// neither group nor others. The reason it fails, or nothing when it passes.
std::optional<std::string> moduleTrustProblem(const std::string& path);

} // namespace zelk::audio
