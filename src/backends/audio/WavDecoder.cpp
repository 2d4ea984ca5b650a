/*
 * Decodes PCM and float WAV files in steps of up to 4096 frames. The constructor walks the chunks
 * to learn the sample format and where the samples lie, then sets up the converter and the step
 * buffer from that. Each read() takes raw bytes, has toSamples turn them into 16-bit integers or
 * floats, and passes those to the converter, which appends to the caller's vector. The file
 * position and next_ must move together: read() advances both without seeking, and seek() sets
 * both.
 */
#include "backends/audio/WavDecoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "backends/audio/DecoderErrors.h"

namespace zelk::audio {

namespace {

// Frames read per step: about 90 ms at 44.1 kHz, a few KB of buffer.
constexpr std::size_t kStepFrames = 4096;
// A file made of nothing but tiny chunks is not a sound file.
constexpr int kMaxChunks = 4096;

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Little-endian whatever the host's byte order, for at most 4 bytes: it starts at the last byte,
// so 44 AC (hex) becomes 0xAC44, or 44100.
std::uint32_t le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// The fmt chunk's first bytes (at most 40 are read); nullopt for a coding
// this reader does not decode.
std::optional<WavDecoder::Format> parseFormat(const unsigned char* p, std::size_t size,
                                              const std::string& path) {
    if (size < 16) notAudio(path);
    std::uint16_t tag = static_cast<std::uint16_t>(le(p, 2));
    // The extensible form keeps its real coding at offset 24, so 26 bytes are needed; a shorter
    // chunk keeps the 0xFFFE tag and is turned down below.
    if (tag == kExtensible && size >= 26) tag = static_cast<std::uint16_t>(le(p + 24, 2));
    if (tag != kPcm && tag != kFloat) return std::nullopt;
    WavDecoder::Format f;
    f.isFloat = tag == kFloat;
    f.channels = static_cast<int>(le(p + 2, 2));
    // The cap keeps a rate above the int range from turning negative in the cast.
    f.rate = static_cast<int>(std::min<std::uint32_t>(le(p + 4, 4), 1u << 30));
    const int bits = static_cast<int>(le(p + 14, 2));
    if (!StreamLimits::playable(f.rate, f.channels) || bits <= 0) unsupported(path);
    // Rounds up to whole bytes, since samples are stored that way: 12 bits become 16, and 20
    // become 24.
    f.bits = (bits + 7) / 8 * 8;
    const bool known = f.isFloat ? (f.bits == 32 || f.bits == 64) : f.bits <= 32;
    if (!known) unsupported(path);
    // Computed from the checked fields, not taken from the header's own value: 2 channels of 24
    // bits give 6 bytes. File offsets, buffer size and frame counts all rest on it.
    f.blockAlign = f.channels * f.bits / 8;
    return f;
}

} // namespace

WavDecoder::WavDecoder(const std::string& path, OutputFormat out) : file_(path, std::ios::binary) {
    if (!file_) cannotOpen(path);
    findChunks(path);
    // The split at 16 bits must match the one in read() and the cases in toSamples, which fill
    // s16_ up to 16 bits and f32_ above.
    converter_.emplace(format_.bits <= 16 ? SampleConverter::Samples::S16
                                          : SampleConverter::Samples::F32,
                       format_.rate, format_.channels, out, path);
    bytes_.resize(kStepFrames * static_cast<std::size_t>(format_.blockAlign));
    file_.seekg(dataStart_);
}

void WavDecoder::findChunks(const std::string& path) {
    std::array<unsigned char, 12> riff{};
    if (!file_.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
        throw WrongFormat(path);
    file_.seekg(0, std::ios::end);
    const std::int64_t fileSize = file_.tellg();
    std::int64_t at = 12;
    std::optional<Format> format;
    bool haveFormat = false;
    std::optional<std::int64_t> dataAt;
    std::int64_t dataSize = 0;
    // Chunks may come in either order, and the first of each kind counts. A size that leads past
    // the end of the file ends the walk, as does the chunk limit.
    for (int chunk = 0; chunk < kMaxChunks && at + 8 <= fileSize; ++chunk) {
        std::array<unsigned char, 8> head{};
        // An earlier short read leaves the stream failed, and seekg would then do nothing.
        file_.clear();
        file_.seekg(at);
        if (!file_.read(reinterpret_cast<char*>(head.data()), head.size())) break;
        // Held in 64 bits, so adding a claimed size near 4 GB to an offset cannot wrap round.
        const std::int64_t size = le(head.data() + 4, 4);
        const std::int64_t body = at + 8;
        if (std::memcmp(head.data(), "fmt ", 4) == 0 && !haveFormat) {
            std::array<unsigned char, 40> fmt{};
            const auto want = static_cast<std::streamsize>(std::min<std::int64_t>(size, 40));
            file_.read(reinterpret_cast<char*>(fmt.data()), want);
            // gcount is what the file really held, so a fmt chunk cut below 16 bytes is rejected
            // whatever size it claims.
            format = parseFormat(fmt.data(), static_cast<std::size_t>(file_.gcount()), path);
            if (!format) throw WrongFormat(path);
            haveFormat = true;
        } else if (std::memcmp(head.data(), "data", 4) == 0 && !dataAt) {
            dataAt = body;
            // A writer that never came back to fill in the size, or a file
            // cut short: the samples are what the file holds.
            dataSize =
                size == 0 || size == 0xFFFFFFFF ? fileSize - body : std::min(size, fileSize - body);
        }
        if (haveFormat && dataAt) break;
        // A 5-byte chunk at offset 12 has its body at 20, and the next header is at 26.
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    if (!haveFormat || !dataAt) notAudio(path);
    format_ = *format;
    dataStart_ = *dataAt;
    // A partial frame at the end is dropped: 10 bytes at 4 per frame make 2 frames.
    frames_ = std::max<std::int64_t>(dataSize, 0) / format_.blockAlign;
}

std::int64_t WavDecoder::estimatedLengthMs() const {
    // frames_ counts source frames, so the file's own rate applies here, not the output's.
    return OutputFormat{format_.rate, format_.channels}.framesToMs(frames_);
}

// Takes an output frame and maps it to a source frame. A target past the end is held at frames_,
// so the next read() finds nothing left and reports the end. It clears ended_ but not cancelled_,
// so a cancelled decoder stays stopped.
void WavDecoder::seek(std::int64_t frame) {
    next_ = std::min(converter_->toSourceFrame(frame), frames_);
    converter_->restart(next_, frame);
    ended_ = false;
    // Reading up to the end may have left the stream failed, which would block the seek.
    file_.clear();
    file_.seekg(dataStart_ + next_ * format_.blockAlign);
}

// Returns false together with the last samples: 10000 frames come as 4096, 4096 and 1808, the
// third call returning false. After that ended_ keeps the converter from being finished twice
// until seek() clears it. A cancelled call also returns false, but appends nothing and does not
// finish the converter.
bool WavDecoder::read(std::vector<std::int16_t>& out) {
    if (ended_ || cancelled_.load(std::memory_order_relaxed)) return false;
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(frames_ - next_, static_cast<std::int64_t>(kStepFrames)));
    std::size_t got = 0;
    if (want > 0) {
        file_.read(bytes_.data(), static_cast<std::streamsize>(want) * format_.blockAlign);
        got =
            static_cast<std::size_t>(file_.gcount()) / static_cast<std::size_t>(format_.blockAlign);
    }
    if (got > 0) {
        next_ += static_cast<std::int64_t>(got);
        toSamples(got);
        if (format_.bits <= 16)
            converter_->put(s16_.data(), got, out);
        else
            converter_->put(f32_.data(), got, out);
    }
    // The second test ends a length that is an exact multiple of the step: with 8192 frames, the
    // second full step is already the last.
    if (got < kStepFrames || next_ >= frames_) {
        // The end, or a file cut short: what was read stands.
        converter_->finish(out);
        ended_ = true;
        return false;
    }
    return true;
}

void WavDecoder::toSamples(std::size_t frames) {
    const std::size_t count = frames * static_cast<std::size_t>(format_.channels);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data());
    switch (format_.bits) {
    case 8:
        s16_.resize(count);
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (std::size_t i = 0; i < count; ++i)
            s16_[i] = static_cast<std::int16_t>((p[i] - 128) * 256);
        return;
    case 16:
        s16_.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            s16_[i] = static_cast<std::int16_t>(le(p + 2 * i, 2));
        return;
    default:
        break;
    }
    f32_.resize(count);
    const std::size_t size = static_cast<std::size_t>(format_.bits / 8);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* s = p + size * i;
        if (format_.isFloat && size == 4) {
            const std::uint32_t v = le(s, 4);
            std::memcpy(&f32_[i], &v, sizeof v);
        } else if (format_.isFloat) {
            // le() returns 32 bits at most, so a 64-bit float is joined from two halves, the low
            // one first.
            const std::uint64_t v = std::uint64_t{le(s, 4)} | std::uint64_t{le(s + 4, 4)} << 32;
            double d = 0;
            std::memcpy(&d, &v, sizeof d);
            f32_[i] = static_cast<float>(d);
        } else {
            // Signed, left-aligned in 24 or 32 bits.
            const auto v =
                static_cast<std::int32_t>(le(s, static_cast<int>(size)) << (32 - 8 * size));
            // Shifting to the top of 32 bits puts the sign bit in place, so one divisor serves
            // both widths: the 24-bit value 0x400000 becomes 0x40000000, or 0.5, and 0x800000
            // becomes -1.0.
            f32_[i] = static_cast<float>(v) / 2147483648.0f;
        }
        // A float file may hold anything; the converter must get numbers.
        if (!std::isfinite(f32_[i])) f32_[i] = 0.0f;
    }
}

} // namespace zelk::audio
