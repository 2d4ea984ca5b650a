#include "backends/audio/Mpg123Decoder.h"

#include <algorithm>

#include "backends/audio/DecoderErrors.h"
#include "backends/audio/Mp3InfoTag.h"

namespace zelk::audio {

namespace {

// Source frames decoded per read: about 100 ms at 44.1 kHz.
constexpr std::size_t kStepFrames = 4608;
// Damaged frames in a row before what is left counts as the end.
constexpr int kMaxErrorsInARow = 16;

void allowSixteenBit(mpg123_handle* h) {
    mpg123_format_none(h);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
}

} // namespace

Mpg123Decoder::Mpg123Decoder(const std::string& path, OutputFormat out) : path_(path), out_(out) {
    int error = MPG123_OK;
    handle_.reset(mpg123_new(nullptr, &error));
    if (!handle_) outOfMemory(path);
    mpg123_handle* h = handle_.get();
    // Tags are neither parsed nor kept: the player shows none, and a tag's
    // claimed size must cost no memory.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2 | MPG123_GAPLESS, 0);
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_PICTURE, 0);
    allowSixteenBit(h);
    if (mpg123_open(h, path.c_str()) != MPG123_OK) cannotOpen(path);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // No frame found: perhaps another format under this name.
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) throw WrongFormat(path);
    if (!takeFormat()) unsupported(path);
    buffer_.resize(mpg123_outblock(h));

    // The encoder's tag is exact; else mpg123's estimate (from the frame
    // count of a Xing tag, or the file's size).
    if (auto exact = mp3GaplessSamples(mp3Head(path))) {
        estimatedLengthMs_ = *exact * 1000 / rate_;
    } else {
        off_t samples = mpg123_length(h);
        if (samples < 0 && mpg123_scan(h) == MPG123_OK) samples = mpg123_length(h);
        estimatedLengthMs_ = samples > 0 ? static_cast<std::int64_t>(samples) * 1000 / rate_ : 0;
    }
}

bool Mpg123Decoder::takeFormat() {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_.get(), &rate, &channels, &encoding) != MPG123_OK) return false;
    if (!StreamLimits::playable(static_cast<int>(rate), channels)) return false;
    if (rate == rate_ && channels == channels_ && converter_) return true;
    rate_ = static_cast<int>(rate);
    channels_ = channels;
    converter_.emplace(SampleConverter::Samples::S16, rate_, channels_, out_, path_);
    return true;
}

void Mpg123Decoder::seek(std::int64_t frame) {
    const std::int64_t target = converter_->toSourceFrame(frame);
    const off_t landed = mpg123_seek(handle_.get(), static_cast<off_t>(target), SEEK_SET);
    converter_->restart(std::max<std::int64_t>(landed, 0), frame);
    ended_ = landed < 0;
}

bool Mpg123Decoder::read(std::vector<std::int16_t>& out) {
    std::size_t frames = 0;
    int errors = 0;
    while (!ended_ && frames < kStepFrames) {
        if (cancelled_.load(std::memory_order_relaxed)) return false;
        std::size_t done = 0;
        const int r = mpg123_read(handle_.get(), buffer_.data(), buffer_.size(), &done);
        // Read again each time: a new format may have changed the channels.
        const std::size_t frameBytes = static_cast<std::size_t>(channels_) * sizeof(std::int16_t);
        if (done > 0) {
            converter_->put(buffer_.data(), done / frameBytes, out);
            frames += done / frameBytes;
            errors = 0;
        }
        if (r == MPG123_OK) continue;
        if (r == MPG123_NEW_FORMAT) {
            // The converter's count goes on from the old one's end.
            converter_->finish(out);
            const std::int64_t at = mpg123_tell(handle_.get());
            const std::int64_t outAt = converter_->toOutFrame(at);
            if (!takeFormat())
                ended_ = true;
            else
                converter_->restart(at, outAt);
            continue;
        }
        if (r == MPG123_ERR && ++errors < kMaxErrorsInARow) continue;
        ended_ = true; // MPG123_DONE, or a stream that cannot go on
    }
    if (ended_) {
        converter_->finish(out);
        return false;
    }
    return true;
}

} // namespace zelk::audio
