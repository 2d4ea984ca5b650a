#include "backends/audio/FfmpegDecoder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backends/audio/DecoderErrors.h"
#include "backends/audio/Mp3InfoTag.h"

namespace zelk::audio {

namespace {

[[noreturn]] void openFailed(int error, const std::string& path) {
    if (error == AVERROR(ENOENT) || error == AVERROR(EACCES) || error == AVERROR(EISDIR))
        cannotOpen(path);
    if (error == AVERROR(ENOMEM)) outOfMemory(path);
    notAudio(path);
}

// Probing a file (even a hostile one) takes no longer than this.
constexpr std::int64_t kProbeLimitMs = 3000;

// A converted step larger than this is a header lying about its sizes.
constexpr int kMaxStepFrames = 1 << 22;

std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Uncompressed sample formats state their sample size; zero bits is a lie.
bool plausible(const AVCodecParameters& par) {
    const int channels = par.ch_layout.nb_channels;
    if (!StreamLimits::playable(par.sample_rate, channels)) return false;
    if (av_get_exact_bits_per_sample(par.codec_id) > 0 && par.bits_per_coded_sample <= 0)
        return false;
    return true;
}

// What the headers tell before any probing: some audio stream, none playable.
bool refusedByHeaders(const AVFormatContext& format) {
    bool any = false;
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVCodecParameters& par = *format.streams[i]->codecpar;
        if (par.codec_type != AVMEDIA_TYPE_AUDIO) continue;
        if (par.sample_rate == 0 && par.ch_layout.nb_channels == 0) return false; // not known yet
        if (plausible(par)) return false;
        any = true;
    }
    return any;
}

// A WMA (ASF) file opens with its header object's GUID. Named, its demuxer
// is the only one run: probing runs every demuxer's test on the file, which
// maps in megabytes of libavformat that play no part.
// The demuxer to name for a file FFmpeg would otherwise probe against every one
// it has: only what starts (past any ID3v2 tags, at `start`) with the ASF header.
const AVInputFormat* knownFormat(const std::string& path, std::uint64_t start) {
    constexpr std::array<unsigned char, 16> kAsfHeader{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66,
                                                       0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA,
                                                       0x00, 0x62, 0xCE, 0x6C};
    // Non-blocking and regular files only: a FIFO must not hold the open here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    std::array<unsigned char, kAsfHeader.size()> head{};
    struct stat st {};
    const bool asf = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                     ::pread(fd, head.data(), head.size(), static_cast<off_t>(start)) ==
                         static_cast<ssize_t>(head.size()) &&
                     head == kAsfHeader;
    ::close(fd);
    return asf ? av_find_input_format("asf") : nullptr;
}

// An ASF header states all the open needs of its one audio stream: codec,
// rate, channels, block size and length. Probing would decode its first
// frames through a second decoder only to learn the sample format, which the
// real decoder gives at its open; that pass costs about a megabyte of
// libavcodec paged in and heap, and leaves what plays unchanged.
bool describedByHeader(const AVFormatContext& format) {
    if (std::string_view(format.iformat->name) != "asf" || format.nb_streams != 1) return false;
    const AVStream& stream = *format.streams[0];
    const AVCodecParameters& par = *stream.codecpar;
    return par.codec_type == AVMEDIA_TYPE_AUDIO &&
           (par.codec_id == AV_CODEC_ID_WMAV1 || par.codec_id == AV_CODEC_ID_WMAV2) &&
           par.sample_rate > 0 && par.ch_layout.nb_channels > 0 && par.block_align > 0 &&
           stream.duration > 0;
}

AVChannelLayout layoutOf(const AVChannelLayout& layout) {
    AVChannelLayout copy{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_copy(&copy, &layout) < 0)
        av_channel_layout_default(&copy, std::max(layout.nb_channels, 1));
    return copy;
}

} // namespace

FfmpegDecoder::FfmpegDecoder(const std::string& path, OutputFormat out)
    : out_(out), packet_(av_packet_alloc()), frame_(av_frame_alloc()) {
    if (!packet_ || !frame_) outOfMemory(path);

    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) outOfMemory(path);
    raw->interrupt_callback = {&FfmpegDecoder::interrupted, this};
    openDeadlineMs_ = steadyMs() + kProbeLimitMs;
    input_ = FfmpegInput::pastId3v2(path);
    if (input_) raw->pb = input_->context();
    // On failure FFmpeg frees the context itself (not our input).
    if (int r = avformat_open_input(&raw, path.c_str(),
                                    knownFormat(path, input_ ? input_->start() : 0), nullptr);
        r < 0)
        openFailed(r, path);
    format_.reset(raw);
    if (refusedByHeaders(*format_)) unsupported(path);
    if (!describedByHeader(*format_) && avformat_find_stream_info(format_.get(), nullptr) < 0)
        notAudio(path);

    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_ == AVERROR_DECODER_NOT_FOUND) unsupported(path);
    if (stream_ < 0 || !codec) notAudio(path);
    AVStream* stream = format_->streams[stream_];
    if (!plausible(*stream->codecpar)) unsupported(path);
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (static_cast<int>(i) != stream_) format_->streams[i]->discard = AVDISCARD_ALL;

    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_) outOfMemory(path);
    if (avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0) unsupported(path);
    codec_->pkt_timebase = stream->time_base;
    if (avcodec_open2(codec_.get(), codec, nullptr) < 0) unsupported(path);
    if (!StreamLimits::playable(codec_->sample_rate, codec_->ch_layout.nb_channels))
        unsupported(path);

    timeBase_ = stream->time_base;
    startTs_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    estimatedLengthMs_ = estimateLengthMs(path);
    findOrigin();
    openDeadlineMs_ = 0; // from here on only cancel() interrupts
}

int FfmpegDecoder::interrupted(void* self) {
    const auto& decoder = *static_cast<const FfmpegDecoder*>(self);
    if (decoder.cancelled_.load(std::memory_order_relaxed)) return 1;
    return decoder.openDeadlineMs_ != 0 && steadyMs() > decoder.openDeadlineMs_ ? 1 : 0;
}

FfmpegDecoder::~FfmpegDecoder() {
    av_channel_layout_uninit(&resamplerLayout_);
}

std::int64_t FfmpegDecoder::estimateLengthMs(const std::string& path) {
    const AVStream* stream = format_->streams[stream_];
    if (std::string_view(format_->iformat->name) == "mp3") {
        if (auto samples = mp3GaplessSamples(mp3Head(path)))
            return *samples * 1000 / codec_->sample_rate;
    }
    if (stream->duration > 0) return av_rescale_q(stream->duration, timeBase_, AVRational{1, 1000});
    if (format_->duration > 0) return format_->duration / (AV_TIME_BASE / 1000);
    // No header tells: read the packets once (no decoding) and come back.
    return scanLengthMs();
}

std::int64_t FfmpegDecoder::scanLengthMs() {
    std::int64_t end = 0;
    while (av_read_frame(format_.get(), packet_.get()) >= 0) {
        if (packet_->stream_index == stream_ && packet_->pts != AV_NOPTS_VALUE)
            end = std::max(end, packet_->pts + packet_->duration - startTs_);
        av_packet_unref(packet_.get());
    }
    av_seek_frame(format_.get(), stream_, startTs_, AVSEEK_FLAG_BACKWARD);
    return av_rescale_q(end, timeBase_, AVRational{1, 1000});
}

void FfmpegDecoder::seek(std::int64_t frame) {
    if (atStart_ && frame == 0) return;
    atStart_ = false;
    const int rate = codec_->sample_rate;
    const std::int64_t target = av_rescale(frame, rate, out_.rate);
    // Land a little early: an MP3 frame needs the ones before it (bit
    // reservoir, overlap) or it decodes as silence. The lead-in is dropped.
    const std::int64_t leadIn = std::min<std::int64_t>(target, rate / 5);
    std::int64_t ts = 0;
    if (__builtin_add_overflow(
            origin_, av_rescale_q(target - leadIn, AVRational{1, rate}, timeBase_), &ts)) {
        // Beyond any timestamp the file can hold: nothing to play there.
        avcodec_flush_buffers(codec_.get());
        resampler_.reset();
        pending_ = draining_ = false;
        ended_ = true;
        return;
    }
    nextSample_ = target - leadIn; // where frames without timestamps start
    if (av_seek_frame(format_.get(), stream_, ts, AVSEEK_FLAG_BACKWARD) < 0) {
        // Not seekable by time: decode from the start and drop up to the target.
        if (av_seek_frame(format_.get(), stream_, startTs_, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(format_.get(), -1, 0, AVSEEK_FLAG_BYTE);
        nextSample_ = 0;
    }
    avcodec_flush_buffers(codec_.get());
    resampler_.reset(); // drops what it held from before the seek
    discardUntil_ = target;
    draining_ = ended_ = pending_ = false;
}

bool FfmpegDecoder::read(std::vector<std::int16_t>& out) {
    atStart_ = false;
    while (!ended_) {
        if (cancelled_.load(std::memory_order_relaxed)) return false;
        if (!pending_ && !receive()) {
            // The end, or a decoder that cannot go on: what was decoded stands.
            drainResampler(out);
            ended_ = true;
            break;
        }
        pending_ = false;
        const bool got = convert(*frame_, out);
        av_frame_unref(frame_.get());
        if (got) return true;
    }
    return false;
}

bool FfmpegDecoder::receive() {
    for (;;) {
        const int r = avcodec_receive_frame(codec_.get(), frame_.get());
        if (r == 0) return true;
        if (r != AVERROR(EAGAIN) || draining_) return false;
        if (av_read_frame(format_.get(), packet_.get()) < 0) {
            avcodec_send_packet(codec_.get(), nullptr);
            draining_ = true;
            continue;
        }
        // A damaged packet is refused and skipped; the next one may decode.
        if (packet_->stream_index == stream_) avcodec_send_packet(codec_.get(), packet_.get());
        av_packet_unref(packet_.get());
    }
}

void FfmpegDecoder::findOrigin() {
    // Decoders may hold back their first packets (WMA does), so track time 0
    // is the first frame that comes out, not the container's start. That
    // frame is kept for the first read.
    pending_ = receive();
    origin_ = pending_ && frame_->pts != AV_NOPTS_VALUE ? frame_->pts : startTs_;
}

bool FfmpegDecoder::configureResampler(const AVFrame& frame) {
    AVChannelLayout in = layoutOf(frame.ch_layout);
    const bool same = resampler_ && resamplerFormat_ == frame.format &&
                      resamplerRate_ == frame.sample_rate &&
                      av_channel_layout_compare(&resamplerLayout_, &in) == 0;
    if (same) {
        av_channel_layout_uninit(&in);
        return true;
    }
    resampler_.reset();
    av_channel_layout_uninit(&resamplerLayout_);
    resamplerLayout_ = in;
    resamplerFormat_ = frame.format;
    resamplerRate_ = frame.sample_rate;
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, out_.channels);
    SwrContext* raw = nullptr;
    const int r = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_S16, out_.rate,
                                      &resamplerLayout_, static_cast<AVSampleFormat>(frame.format),
                                      frame.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    ResamplerPtr resampler(raw);
    if (r < 0) return false;
    // A mono track plays at its full level on both sides, as on any player.
    if (resamplerLayout_.nb_channels == 1) {
        const std::vector<double> copy(static_cast<std::size_t>(out_.channels), 1.0);
        swr_set_matrix(resampler.get(), copy.data(), 1);
    }
    if (swr_init(resampler.get()) < 0) return false;
    resampler_ = std::move(resampler);
    return true;
}

bool FfmpegDecoder::convert(const AVFrame& frame, std::vector<std::int16_t>& out) {
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const int channels = frame.ch_layout.nb_channels;
    const int bytes = av_get_bytes_per_sample(format);
    // A stream that changes to an unplayable format part way is skipped there.
    if (frame.nb_samples <= 0 || !StreamLimits::playable(frame.sample_rate, channels) || bytes <= 0)
        return false;
    std::int64_t first = nextSample_;
    std::int64_t sinceOrigin = 0;
    if (discardUntil_ != kNoDiscard && frame.pts != AV_NOPTS_VALUE &&
        !__builtin_sub_overflow(frame.pts, origin_, &sinceOrigin))
        first = av_rescale_q(sinceOrigin, timeBase_, AVRational{1, frame.sample_rate});
    nextSample_ = first + frame.nb_samples;

    std::int64_t skip = 0;
    if (discardUntil_ != kNoDiscard) {
        skip = std::clamp<std::int64_t>(discardUntil_ - first, 0, frame.nb_samples);
        if (skip == frame.nb_samples) return false;
        discardUntil_ = kNoDiscard;
    }
    if (!configureResampler(frame)) return false;

    std::vector<const std::uint8_t*> planes;
    if (av_sample_fmt_is_planar(format)) {
        for (int c = 0; c < channels; ++c)
            planes.push_back(frame.extended_data[c] + skip * bytes);
    } else {
        planes.push_back(frame.extended_data[0] + skip * bytes * channels);
    }
    const int inCount = frame.nb_samples - static_cast<int>(skip);
    const int room = swr_get_out_samples(resampler_.get(), inCount);
    if (room <= 0 || room > kMaxStepFrames) return false;
    const std::size_t old = out.size();
    out.resize(old + out_.framesToSamples(static_cast<std::size_t>(room)));
    auto* to = reinterpret_cast<std::uint8_t*>(out.data() + old);
    const int made = swr_convert(resampler_.get(), &to, room, planes.data(), inCount);
    out.resize(old + out_.framesToSamples(static_cast<std::size_t>(std::max(made, 0))));
    return made > 0;
}

void FfmpegDecoder::drainResampler(std::vector<std::int16_t>& out) {
    if (!resampler_) return;
    for (;;) {
        const int room =
            std::clamp(swr_get_out_samples(resampler_.get(), 0), 0, kMaxStepFrames) + 64;
        const std::size_t old = out.size();
        out.resize(old + out_.framesToSamples(static_cast<std::size_t>(room)));
        auto* to = reinterpret_cast<std::uint8_t*>(out.data() + old);
        const int made = swr_convert(resampler_.get(), &to, room, nullptr, 0);
        out.resize(old + out_.framesToSamples(static_cast<std::size_t>(std::max(made, 0))));
        if (made <= 0) break;
    }
}

} // namespace zelk::audio
