#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "backends/audio/Decoder.h"
#include "backends/audio/FfmpegPlugin.h"
#include "backends/audio/OutputFormat.h"

namespace zelk::audio {

// Which decoder opens a file: chosen by the file's extension (letters in
// any case), as the media system picked its device by type. MP3 goes to
// libmpg123, WAV is read directly, WMA and any other name to FFmpeg, which
// is loaded only then. A file whose bytes are not what its name says is
// given to FFmpeg to probe.
class DecoderTable {
public:
    // The FFmpeg plug-in to load when a file first needs it (an absolute path).
    explicit DecoderTable(std::string ffmpegPlugin) : ffmpeg_(std::move(ffmpegPlugin)) {}

    // Throws MediaError with a text for the user.
    std::unique_ptr<Decoder> open(const std::string& path, OutputFormat out) const;

    // FFmpeg has been loaded (tests).
    bool ffmpegLoaded() const { return ffmpeg_.loaded(); }

    enum class Kind { Mpeg, Wave, General };
    // The decoder a file's name chooses.
    static Kind kindOf(std::string_view path);

private:
    mutable FfmpegPlugin ffmpeg_;
};

} // namespace zelk::audio
