/*
 * Loads the FFmpeg plug-in on first use and makes decoders through its exported factory function.
 * The factory pointer doubles as the loaded flag, and the mutex guards both it and the library
 * that keeps it valid. Load failures become MediaError.
 */
#include "backends/audio/FfmpegPlugin.h"

#include <dlfcn.h>

#include "platform/MediaDevice.h"

#ifndef ZELK_FFMPEG_PLUGIN_FILE
#error "ZELK_FFMPEG_PLUGIN_FILE names the plug-in's file (set by the build)"
#endif

namespace zelk::audio {

std::unique_ptr<Decoder> FfmpegPlugin::open(const std::string& file, OutputFormat out) {
    FfmpegDecoderFactory factory = nullptr;
    {
        MutexLock lock(mutex_);
        if (!factory_) {
            try {
                TrustedLibrary library = TrustedLibrary::open(path_);
                factory_ =
                    reinterpret_cast<FfmpegDecoderFactory>(library.symbol(kFfmpegDecoderFactory));
                // Stored only once the symbol is found, so a failure leaves both members unset and
                // the next call starts over.
                library_ = std::move(library);
            } catch (const AudioModuleError& e) {
                throw platform::MediaError("Формат звука не поддерживается: " + file + " (" +
                                           e.what() + ")");
            }
        }
        factory = factory_;
    }
    // Called outside the lock, so a slow probe of one file does not hold up another caller.
    return std::unique_ptr<Decoder>(factory(file.c_str(), out.rate, out.channels));
}

bool FfmpegPlugin::loaded() const {
    MutexLock lock(mutex_);
    return factory_ != nullptr;
}

std::string ffmpegPluginBesideThisCode() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ffmpegPluginBesideThisCode), &info) == 0 ||
        !info.dli_fname)
        return ZELK_FFMPEG_PLUGIN_FILE; // not absolute: refused with a reason
    std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    // Keeps the slash: "/opt/x/a.so" becomes "/opt/x/". Without a slash the path becomes empty.
    path.resize(slash == std::string::npos ? 0 : slash + 1);
    return path + ZELK_FFMPEG_PLUGIN_FILE;
}

} // namespace zelk::audio
