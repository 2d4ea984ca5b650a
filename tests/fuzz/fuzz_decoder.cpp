// Every decoder on damaged files: any bytes either fail to open with a
// MediaError or decode (and seek) to the end without crashing, hanging or
// throwing anything else. FFmpeg is opened through the plug-in's own entry, so
// that it runs with the limits the player sets (its allocation cap).
extern "C" {
#include <libavutil/log.h>
}

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "FuzzFile.h"
#include "backends/audio/FfmpegPluginAbi.h"
#include "backends/audio/Mpg123Decoder.h"
#include "backends/audio/WavDecoder.h"
#include "platform/MediaDevice.h"

namespace {

using zelk::audio::Decoder;
using zelk::audio::OutputFormat;

constexpr OutputFormat kFormat{44100, 2};
// More than any seed holds; a damaged header must not make a run endless.
constexpr std::size_t kMaxSamples = 30 * 44100 * 2;

using Open = std::function<std::unique_ptr<Decoder>(const std::string&)>;
const Open kDecoders[] = {
    [](const std::string& p) { return std::make_unique<zelk::audio::WavDecoder>(p, kFormat); },
    [](const std::string& p) { return std::make_unique<zelk::audio::Mpg123Decoder>(p, kFormat); },
    [](const std::string& p) {
        return std::unique_ptr<Decoder>(
            zelk_ffmpeg_decoder_open(p.c_str(), kFormat.rate, kFormat.channels));
    },
};

void readToEnd(Decoder& decoder, std::vector<std::int16_t>& out) {
    out.clear();
    while (out.size() < kMaxSamples && decoder.read(out)) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zelk::fuzz::FuzzFile file(".mp3");
    file.write(data, size);
    for (const Open& open : kDecoders) {
        try {
            auto decoder = open(file.path());
            if (decoder->estimatedLengthMs() < 0) zelk::fuzz::broken("a negative length");
            std::vector<std::int16_t> out;
            readToEnd(*decoder, out);
            if (out.size() % kFormat.channels != 0) zelk::fuzz::broken("a partial frame");
            // Back to the middle of what was decoded, and on to the end once more.
            decoder->seek(static_cast<std::int64_t>(out.size() / kFormat.channels / 2));
            readToEnd(*decoder, out);
        } catch (const zelk::platform::MediaError&) {
            // Not audio, or damaged past use: the device reports it to the user.
        }
    }
    return 0;
}
