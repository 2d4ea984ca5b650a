#include "backends/audio/AudioModuleLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace zelk::audio {

namespace {

std::string loaderError(const std::string& fallback) {
    const char* text = dlerror();
    return text ? std::string(text) : fallback;
}

} // namespace

void AudioModuleLibrary::Closer::operator()(void* handle) const noexcept {
    dlclose(handle);
}

AudioModuleLibrary AudioModuleLibrary::open(const std::string& path) {
    // A relative name would be searched for in LD_LIBRARY_PATH and the
    // current folder: only the copy beside the executable is trusted.
    if (path.empty() || path.front() != '/')
        throw std::runtime_error("the audio module path is not absolute: " + path);
    std::unique_ptr<void, Closer> handle(
        dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
    if (!handle) throw std::runtime_error(loaderError("cannot load " + path));
    dlerror();
    void* symbol = dlsym(handle.get(), kAudioModuleFactory);
    if (!symbol) throw std::runtime_error(loaderError(path + " has no audio factory"));
    return AudioModuleLibrary(std::move(handle), reinterpret_cast<AudioModuleFactory>(symbol));
}

std::unique_ptr<AudioModule> AudioModuleLibrary::makeBackend() const {
    std::unique_ptr<AudioModule> backend(factory_());
    if (!backend) throw std::runtime_error("the audio module made no backend");
    return backend;
}

} // namespace zelk::audio
