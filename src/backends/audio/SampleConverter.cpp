/*
 * Turns decoded audio into 16-bit samples in the output's format and keeps a count of frames on
 * both sides. After restart sets the two positions, each put advances them and appends what is
 * ready, and finish compares them to trim or pad the tail. Without an SDL stream, put is a plain
 * copy and finish has nothing to do.
 */
#include "backends/audio/SampleConverter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/MediaDevice.h"

namespace zelk::audio {

SampleConverter::SampleConverter(Samples samples, int rate, int channels, OutputFormat out,
                                 const std::string& path)
    : samples_(samples), rate_(rate), channels_(channels), out_(out) {
    // Already in the output's format: stream_ stays null, which the other methods read as a plain
    // copy.
    if (samples == Samples::S16 && rate == out.rate && channels == out.channels) return;
    const SDL_AudioFormat from = samples == Samples::S16 ? AUDIO_S16SYS : AUDIO_F32SYS;
    stream_.reset(SDL_NewAudioStream(from, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                     static_cast<Uint8>(out.channels), out.rate));
    if (!stream_) throw platform::MediaError("Формат звука не поддерживается: " + path);
}

std::int64_t SampleConverter::toOutFrame(std::int64_t sourceFrame) const {
    return scaleSaturated(sourceFrame, out_.rate, rate_, true);
}

std::int64_t SampleConverter::toSourceFrame(std::int64_t outFrame) const {
    return scaleSaturated(outFrame, rate_, out_.rate, false);
}

// The two positions must name the same moment, because finish works out the end from sourceFrame_
// and compares it with outFrame_.
void SampleConverter::restart(std::int64_t sourceFrame, std::int64_t outFrame) {
    if (stream_) SDL_AudioStreamClear(stream_.get());
    sourceFrame_ = sourceFrame;
    outFrame_ = outFrame;
}

void SampleConverter::put(const void* data, std::size_t frames, std::vector<std::int16_t>& out) {
    if (frames == 0) return;
    // Counted before the conversion, so frames that SDL refuses still count towards the end that
    // finish aims for.
    sourceFrame_ += static_cast<std::int64_t>(frames);
    const std::size_t bytesPerSample = samples_ == Samples::S16 ? 2 : 4;
    const std::size_t bytes = frames * static_cast<std::size_t>(channels_) * bytesPerSample;
    if (!stream_) {
        const std::size_t old = out.size();
        out.resize(old + bytes / sizeof(std::int16_t));
        std::memcpy(out.data() + old, data, bytes);
        outFrame_ += static_cast<std::int64_t>(frames);
        return;
    }
    if (SDL_AudioStreamPut(stream_.get(), data, static_cast<int>(bytes)) != 0) return;
    take(out);
}

void SampleConverter::take(std::vector<std::int16_t>& out) {
    const int available = SDL_AudioStreamAvailable(stream_.get());
    if (available <= 0) return;
    const std::size_t old = out.size();
    // Sized for all that is available, then cut back below to the whole frames really received; a
    // failed read counts as zero.
    out.resize(old + static_cast<std::size_t>(available) / sizeof(std::int16_t));
    const int got = SDL_AudioStreamGet(stream_.get(), out.data() + old, available);
    const std::size_t samples = static_cast<std::size_t>(std::max(got, 0)) / sizeof(std::int16_t);
    const std::size_t frames = out_.samplesToFrames(samples);
    out.resize(old + out_.framesToSamples(frames));
    outFrame_ += static_cast<std::int64_t>(frames);
}

void SampleConverter::finish(std::vector<std::int16_t>& out) {
    if (!stream_) return;
    SDL_AudioStreamFlush(stream_.get());
    take(out);
    // The resampler's rounding, a frame or two either way, comes off or is
    // filled with the last frame, so the track ends where its source does.
    const std::int64_t end = toOutFrame(sourceFrame_);
    const std::size_t channels = static_cast<std::size_t>(out_.channels);
    // With 44100 source frames going from 44100 to 48000 Hz the end is 48000: at 48002 two frames
    // come off, at 47999 one is added. Only frames still in out can be dropped.
    if (outFrame_ > end) {
        const auto extra = static_cast<std::size_t>(outFrame_ - end);
        const std::size_t drop = std::min(extra, out.size() / channels);
        out.resize(out.size() - drop * channels);
        outFrame_ -= static_cast<std::int64_t>(drop);
    }
    // A gap of a second or more is no rounding and stays unfilled.
    if (outFrame_ >= end || end - outFrame_ >= out_.rate) return;
    // Silence, unless out holds a frame to repeat.
    std::vector<std::int16_t> last(channels, 0);
    if (out.size() >= channels)
        std::copy(out.end() - static_cast<long>(channels), out.end(), last.begin());
    for (; outFrame_ < end; ++outFrame_)
        out.insert(out.end(), last.begin(), last.end());
}

} // namespace zelk::audio
