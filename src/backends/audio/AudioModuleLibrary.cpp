/*
 * Looks up the module's factory once at load, then turns its result into an owned backend or an
 * AudioModuleError.
 */
#include "backends/audio/AudioModuleLibrary.h"

namespace zelk::audio {

AudioModuleLibrary AudioModuleLibrary::open(const std::string& path) {
    TrustedLibrary library = TrustedLibrary::open(path);
    // This pointer leads into the library's code, so the object returned below keeps both
    // together.
    auto factory = reinterpret_cast<AudioModuleFactory>(library.symbol(kAudioModuleFactory));
    return AudioModuleLibrary(std::move(library), factory);
}

std::unique_ptr<AudioModule> AudioModuleLibrary::makeBackend() const {
    std::unique_ptr<AudioModule> backend;
    try {
        backend.reset(factory_());
    } catch (const std::exception& e) {
        throw AudioModuleError(std::string("модуль звука не запустился: ") + e.what());
    }
    if (!backend) throw AudioModuleError("модуль звука не запустился");
    return backend;
}

} // namespace zelk::audio
