/*
 * Works out how many samples an MP3 really holds, without decoding it. mp3Head() reads 8 KB from
 * the start of the audio, and mp3GaplessSamples() finds the first plausible layer III header
 * there, steps over the side information to the Xing/Info tag and takes the encoder's trim off the
 * frame total. Each missing or doubtful piece gives nullopt, so the caller can fall back on an
 * estimate.
 */
#include "backends/audio/Mp3InfoTag.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace zelk::audio {

namespace {

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// Past an ID3v2 tag at the start, if there is one.
std::size_t afterId3(std::span<const std::uint8_t> b) {
    if (b.size() < 10 || std::memcmp(b.data(), "ID3", 3) != 0) return 0;
    // Each size byte carries 7 bits: 00 00 02 01 is 2 * 128 + 1 = 257, so the audio starts at 267,
    // or at 277 with a footer.
    const std::size_t size = (std::size_t{b[6]} & 0x7F) << 21 | (std::size_t{b[7]} & 0x7F) << 14 |
                             (std::size_t{b[8]} & 0x7F) << 7 | (std::size_t{b[9]} & 0x7F);
    const bool footer = (b[5] & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

struct Layer3Header {
    bool mpeg1 = false;
    bool mono = false;
};

std::optional<Layer3Header> layer3Header(std::uint32_t h) {
    const bool sync = (h & 0xFFE00000u) == 0xFFE00000u;
    const std::uint32_t version = (h >> 19) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const std::uint32_t layer = (h >> 17) & 3;   // 1 is layer III
    const std::uint32_t bitrate = (h >> 12) & 15;
    const std::uint32_t rate = (h >> 10) & 3;
    // Reserved or unusable field values are refused, since eleven set bits alone turn up easily in
    // other data.
    if (!sync || version == 1 || layer != 1 || bitrate == 0 || bitrate == 15 || rate == 3)
        return std::nullopt;
    return Layer3Header{version == 3, ((h >> 6) & 3) == 3};
}

} // namespace

std::optional<std::int64_t> mp3GaplessSamples(std::span<const std::uint8_t> head) {
    constexpr std::size_t kSearch = 4096;
    std::size_t at = afterId3(head);
    const std::size_t searchEnd = at + kSearch;
    std::optional<Layer3Header> header;
    // An offset past the end of the head skips the loop, which leaves no header.
    for (; at + 4 <= head.size() && at < searchEnd; ++at) {
        if ((header = layer3Header(be32(head, at)))) break;
    }
    if (!header) return std::nullopt;

    // The tag sits right after the side information of the first frame.
    const std::size_t sideInfo = header->mpeg1 ? (header->mono ? 17 : 32) : (header->mono ? 9 : 17);
    // For MPEG-1 stereo with the header at 0, the tag is at 4 + 32 = 36.
    std::size_t p = at + 4 + sideInfo;
    if (p + 8 > head.size()) return std::nullopt;
    if (std::memcmp(&head[p], "Xing", 4) != 0 && std::memcmp(&head[p], "Info", 4) != 0)
        return std::nullopt;
    const std::uint32_t flags = be32(head, p + 4);
    p += 8;
    if ((flags & 1) == 0) return std::nullopt; // no frame count
    if (p + 4 > head.size()) return std::nullopt;
    const std::int64_t frames = be32(head, p);
    p += 4;
    // Optional fields are present only when flagged, so a wrong step here would misplace the
    // encoder's name.
    if (flags & 2) p += 4;   // byte count
    if (flags & 4) p += 100; // seek table
    if (flags & 8) p += 4;   // quality
    // Encoder version (9 bytes), then delay and padding at byte 21: 12 bits each.
    if (p + 24 > head.size()) return std::nullopt;
    const bool knownEncoder = std::memcmp(&head[p], "LAME", 4) == 0 ||
                              std::memcmp(&head[p], "Lavf", 4) == 0 ||
                              std::memcmp(&head[p], "Lavc", 4) == 0;
    if (!knownEncoder) return std::nullopt;
    const std::uint32_t v = std::uint32_t{head[p + 21]} << 16 | std::uint32_t{head[p + 22]} << 8 |
                            std::uint32_t{head[p + 23]};
    const std::int64_t delay = v >> 12;
    const std::int64_t padding = v & 0xFFF;
    // Bytes 24 04 50 give delay 0x240 = 576 and padding 0x450 = 1104; with 1000 MPEG-1 frames that
    // leaves 1152000 - 1680 = 1150320 samples.
    const std::int64_t samples = frames * (header->mpeg1 ? 1152 : 576) - delay - padding;
    if (samples <= 0) return std::nullopt;
    return samples;
}

// The first bytes of the file after any ID3v2 tag, which may be large.
std::vector<std::uint8_t> mp3Head(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<std::uint8_t, 10> id3{};
    in.read(reinterpret_cast<char*>(id3.data()), id3.size());
    std::streamoff skip = 0;
    if (in && id3[0] == 'I' && id3[1] == 'D' && id3[2] == '3') {
        skip = 10 + ((std::streamoff{id3[6]} & 0x7F) << 21 | (std::streamoff{id3[7]} & 0x7F) << 14 |
                     (std::streamoff{id3[8]} & 0x7F) << 7 | (std::streamoff{id3[9]} & 0x7F));
        if (id3[5] & 0x10) skip += 10;
    }
    // A file under 10 bytes has set the fail state, and without the clear the seek and the read
    // would fail too.
    in.clear();
    in.seekg(skip);
    std::vector<std::uint8_t> head(8192);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // Cut to what was read: a short file gives fewer bytes, an unreadable one none.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

} // namespace zelk::audio
