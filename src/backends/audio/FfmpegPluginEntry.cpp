// The entry of zelkmusic-ffmpeg.so: the only symbol it exports.
extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <memory>

#include "backends/audio/FfmpegDecoder.h"
#include "backends/audio/FfmpegPluginAbi.h"

namespace {

// What one file may make FFmpeg allocate at once: a header may claim any
// size (a WAV's LIST chunk of 544 MB), the real buffers are far smaller.
constexpr std::size_t kMaxAllocation = 16 * 1024 * 1024;

} // namespace

zelk::audio::Decoder* zelk_ffmpeg_decoder_open(const char* path, int rate, int channels) {
    // Plain setters of libavutil, which only this plug-in uses.
    av_max_alloc(kMaxAllocation);
    // Damaged files are reported through MediaError; FFmpeg's own
    // complaints would only clutter the terminal.
    av_log_set_level(AV_LOG_FATAL);
    // The caller owns it at once (FfmpegPlugin::open).
    return std::make_unique<zelk::audio::FfmpegDecoder>(path,
                                                        zelk::audio::OutputFormat{rate, channels})
        .release();
}
