#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL_audio.h>

#include "backends/audio/OutputFormat.h"

namespace zelk::audio {

// Converts what a decoder reads (any playable rate and channel count, 16-bit
// or float samples) to the output's format through SDL's audio stream, or
// copies it when it already is. Counts the frames it was given, so that the
// end of the stream comes out exactly as long as the source was: the length
// the device reports at the end is the source's, whatever the resampler's
// rounding.
class SampleConverter {
public:
    enum class Samples { S16, F32 };

    // Throws MediaError naming the file when SDL cannot convert this.
    SampleConverter(Samples samples, int rate, int channels, OutputFormat out,
                    const std::string& path);

    // Forgets what it holds: the next frame given is source frame `sourceFrame`,
    // and comes out as output frame `outFrame`.
    void restart(std::int64_t sourceFrame, std::int64_t outFrame);
    // Appends the conversion of `frames` interleaved source frames.
    void put(const void* data, std::size_t frames, std::vector<std::int16_t>& out);
    // The end of the stream: appends what it held back, so that the output
    // ends at the output frame of the source's last frame.
    void finish(std::vector<std::int16_t>& out);

    // The output frame where this source frame is heard, and back.
    std::int64_t toOutFrame(std::int64_t sourceFrame) const;
    std::int64_t toSourceFrame(std::int64_t outFrame) const;

private:
    struct StreamFreer {
        void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
    };
    void take(std::vector<std::int16_t>& out);

    Samples samples_;
    int rate_;
    int channels_;
    OutputFormat out_;
    std::unique_ptr<SDL_AudioStream, StreamFreer> stream_; // null: a plain copy
    std::int64_t sourceFrame_ = 0;                         // where the next put starts
    std::int64_t outFrame_ = 0;                            // output frames made so far
};

} // namespace zelk::audio
