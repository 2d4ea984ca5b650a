#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/audio/Decoder.h"
#include "backends/audio/FfmpegHandles.h"
#include "backends/audio/FfmpegInput.h"
#include "backends/audio/OutputFormat.h"

namespace zelk::audio {

// Any file FFmpeg can demux (WMA, and what the other readers refuse),
// decoded and converted with libswresample. Lives in the FFmpeg plug-in.
class FfmpegDecoder final : public Decoder {
public:
    // Opens and probes the file without decoding it through; throws
    // MediaError with a text for the user.
    FfmpegDecoder(const std::string& path, OutputFormat out);
    ~FfmpegDecoder() override;
    FfmpegDecoder(const FfmpegDecoder&) = delete;
    FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;

    std::int64_t estimatedLengthMs() const override { return estimatedLengthMs_; }

    // The next samples read start at this output frame of the track.
    void seek(std::int64_t frame) override;
    // Appends the next converted samples (interleaved); false once the
    // stream has ended (or decoding was cancelled), after the last samples
    // have been appended.
    bool read(std::vector<std::int16_t>& out) override;
    // Every blocking step of FFmpeg checks it through the interrupt callback.
    void cancel() override { cancelled_.store(true, std::memory_order_relaxed); }

private:
    std::int64_t estimateLengthMs(const std::string& path);
    std::int64_t scanLengthMs();
    void findOrigin();
    // Decodes the next frame into frame_; false at the end of the stream.
    bool receive();
    bool convert(const AVFrame& frame, std::vector<std::int16_t>& out);
    bool configureResampler(const AVFrame& frame);
    void drainResampler(std::vector<std::int16_t>& out);

    static int interrupted(void* self);

    static constexpr std::int64_t kNoDiscard = INT64_MIN;

    std::atomic<bool> cancelled_{false};
    std::int64_t openDeadlineMs_ = 0; // probing gives up after this (steady clock)

    OutputFormat out_;
    std::unique_ptr<FfmpegInput> input_; // past an ID3v2 tag; closed after format_
    FormatPtr format_;
    CodecPtr codec_;
    ResamplerPtr resampler_;
    AVChannelLayout resamplerLayout_{};
    int resamplerFormat_ = -1;
    int resamplerRate_ = 0;
    PacketPtr packet_;
    FramePtr frame_;
    int stream_ = -1;
    AVRational timeBase_{1, 1};
    std::int64_t startTs_ = 0; // the container's start
    std::int64_t origin_ = 0;  // timestamp of the track's first sample
    std::int64_t estimatedLengthMs_ = 0;

    std::int64_t discardUntil_ = kNoDiscard; // source sample to start output at
    std::int64_t nextSample_ = 0;            // source sample of the next frame
    bool draining_ = false;
    bool ended_ = false;
    bool atStart_ = true;
    bool pending_ = false; // frame_ holds a frame not yet converted
};

} // namespace zelk::audio
