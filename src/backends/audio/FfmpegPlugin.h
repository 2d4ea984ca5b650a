#pragma once
#include <memory>
#include <optional>
#include <string>

#include "backends/audio/Decoder.h"
#include "backends/audio/FfmpegPluginAbi.h"
#include "backends/audio/Mutex.h"
#include "backends/audio/OutputFormat.h"
#include "backends/audio/TrustedLibrary.h"

namespace zelk::audio {

// FFmpeg and its many libraries, in a plug-in of their own that is loaded
// (with the audio module's trust checks) only when a file first needs it, so
// that a player of MP3 and WAV never maps them. A load that failed is tried
// again at the next file.
class FfmpegPlugin {
public:
    explicit FfmpegPlugin(std::string path) : path_(std::move(path)) {}

    // Throws MediaError: the decoder's own, or why FFmpeg cannot be had.
    std::unique_ptr<Decoder> open(const std::string& file, OutputFormat out);
    bool loaded() const;

private:
    std::string path_;
    // The library may be first wanted by either device; taken alone.
    mutable Mutex mutex_;
    std::optional<TrustedLibrary> library_ GUARDED_BY(mutex_);
    FfmpegDecoderFactory factory_ GUARDED_BY(mutex_) = nullptr;
};

// The plug-in beside the shared object (or executable) that holds this code.
std::string ffmpegPluginBesideThisCode();

} // namespace zelk::audio
