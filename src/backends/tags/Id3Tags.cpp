/*
 * Reads ID3v2 tags of versions 2.2 to 2.4 at a given offset, and the ID3v1 block in the last 128
 * bytes of a source. headerAt checks the ten-byte header for both Id3v2End, which computes where a
 * tag ends, and ReadId3v2, which has its frames walked. An older tag unsynchronised as a whole is
 * decoded into memory first, and the same readFrames then walks that copy through a StringSource.
 * The bytes of a wanted frame pass through textOf to Fill. The frame walk skips fields that are
 * already filled and stops once Complete says so.
 */
#include "backends/tags/Id3Tags.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "backends/tags/TagFields.h"
#include "backends/tags/TagText.h"

namespace zelk::tags {

namespace {

using platform::TrackTags;

// Enough for any real title; a longer frame is cut.
constexpr std::size_t kMaxTextBytes = 4096;
// A tag unsynchronised as a whole is read into memory up to this.
constexpr std::size_t kMaxUnsyncBytes = 256 * 1024;
// Frames walked before giving up on a tag of tiny frames.
constexpr int kMaxFrames = 1024;
constexpr std::uint64_t kHeaderSize = 10;

struct FrameName {
    std::string_view id;
    TagField field;
};
// One table serves all versions: 2.2 ids have three characters and later ones four, so an id
// cannot match a name of the other length.
constexpr std::array kFrames = {
    FrameName{"TIT2", TagField::Title}, FrameName{"TPE1", TagField::Artist},
    FrameName{"TALB", TagField::Album}, FrameName{"TRCK", TagField::Track},
    FrameName{"TT2", TagField::Title},  FrameName{"TP1", TagField::Artist},
    FrameName{"TAL", TagField::Album},  FrameName{"TRK", TagField::Track},
};

// char may be signed; without the cast a byte of 0xFF would become -1 and set all the high bits in
// the sums below.
std::uint8_t byteAt(std::string_view s, std::size_t i) {
    return static_cast<std::uint8_t>(s[i]);
}

// Seven bits count in each byte, so 00 00 02 01 is 2 * 128 + 1 = 257.
std::uint32_t syncsafe(std::string_view s, std::size_t at) {
    return std::uint32_t{byteAt(s, at) & 0x7Fu} << 21 |
           std::uint32_t{byteAt(s, at + 1) & 0x7Fu} << 14 |
           std::uint32_t{byteAt(s, at + 2) & 0x7Fu} << 7 | std::uint32_t{byteAt(s, at + 3) & 0x7Fu};
}

std::uint32_t bigEndian(std::string_view s, std::size_t at, std::size_t count) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < count; ++i)
        v = v << 8 | byteAt(s, at + i);
    return v;
}

// FF 00 stands for FF.
std::string deunsynchronised(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // The zero is skipped together with its FF, so FF 00 00 gives FF 00: only the first zero was
    // inserted. An FF at the very end is kept.
    for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (byteAt(s, i) == 0xFF && i + 1 < s.size() && s[i + 1] == '\0') ++i;
    }
    return out;
}

// The first byte of a text frame names the encoding of the rest. An unknown one gives an empty
// text.
std::string textOf(std::string_view data) {
    if (data.empty()) return {};
    const std::string_view text = data.substr(1);
    switch (byteAt(data, 0)) {
    case 0:
        return EightBitText(text);
    case 1:
        return Utf16TextWithBom(text);
    case 2:
        return Utf16Text(text, true);
    case 3:
        return Utf8Text(text);
    default:
        return {};
    }
}

bool validId(std::string_view id) {
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

struct Header {
    int major = 0;
    std::uint8_t flags = 0;
    std::uint32_t size = 0;
};

std::optional<Header> headerAt(const ByteSource& source, std::uint64_t offset) {
    const std::string h = source.read(offset, kHeaderSize);
    if (h.size() < kHeaderSize || h.compare(0, 3, "ID3") != 0) return std::nullopt;
    const int major = byteAt(h, 3);
    if (major < 2 || major > 4 || byteAt(h, 4) == 0xFF) return std::nullopt;
    // Size bytes of a real tag have the top bit clear, so a set bit means that "ID3" turned up in
    // other data.
    for (std::size_t i = 6; i < kHeaderSize; ++i)
        if (byteAt(h, i) & 0x80) return std::nullopt;
    return Header{major, byteAt(h, 5), syncsafe(h, 6)};
}

// The frames of a tag body lying in [pos, end) of `source`.
void readFrames(const ByteSource& source, std::uint64_t pos, std::uint64_t end, const Header& tag,
                TrackTags& tags) {
    constexpr std::uint8_t kExtendedHeader = 0x40;
    if (tag.major == 2 && (tag.flags & kExtendedHeader)) return; // 2.2: compressed, unknown scheme
    if (tag.major >= 3 && (tag.flags & kExtendedHeader)) {
        const std::string e = source.read(pos, 4);
        if (e.size() < 4) return;
        // The 2.3 size leaves out its own four bytes, the 2.4 size includes them. If this moves
        // pos past end, the loop below does not run.
        pos += tag.major == 3 ? 4 + std::uint64_t{bigEndian(e, 0, 4)} : syncsafe(e, 0);
    }
    const std::size_t idSize = tag.major == 2 ? 3 : 4;
    const std::uint64_t frameHeader = tag.major == 2 ? 6 : 10;
    for (int n = 0; n < kMaxFrames && pos + frameHeader <= end && !Complete(tags); ++n) {
        const std::string h = source.read(pos, static_cast<std::size_t>(frameHeader));
        if (h.size() < frameHeader || h[0] == '\0') return; // padding
        const std::string_view id = std::string_view(h).substr(0, idSize);
        if (!validId(id)) return;
        const std::uint64_t size = tag.major == 2   ? bigEndian(h, 3, 3)
                                   : tag.major == 3 ? bigEndian(h, 4, 4)
                                                    : syncsafe(h, 4);
        const std::uint64_t data = pos + frameHeader;
        // The loop condition ensures data <= end, so the subtraction cannot wrap. A frame that
        // claims more than is left ends the walk.
        if (size > end - data) return;
        pos = data + size;

        const auto name = std::find_if(kFrames.begin(), kFrames.end(),
                                       [&](const FrameName& f) { return f.id == id; });
        if (name == kFrames.end() || Filled(tags, name->field)) continue;

        // Counts the extra bytes that the format flags put between frame header and text. A 2.4
        // frame with both a group id and a data length has 5 of them, and its encoding byte comes
        // after those.
        std::uint64_t skip = 0;
        bool unsync = false;
        if (tag.major >= 3) {
            const std::uint8_t format = byteAt(h, 9);
            // Compressed and encrypted frames are left alone.
            const bool hidden = tag.major == 3 ? (format & 0xC0) : (format & 0x0C);
            if (hidden) continue;
            if (tag.major == 3 && (format & 0x20)) skip += 1; // group id
            if (tag.major == 4 && (format & 0x40)) skip += 1; // group id
            if (tag.major == 4 && (format & 0x01)) skip += 4; // data length
            unsync = tag.major == 4 && ((format & 0x02) || (tag.flags & 0x80));
        }
        // Nothing is left for text, and size - skip below would wrap if skip were larger.
        if (skip >= size) continue;
        std::string bytes = source.read(
            data + skip,
            static_cast<std::size_t>(std::min<std::uint64_t>(size - skip, kMaxTextBytes)));
        if (unsync) bytes = deunsynchronised(bytes);
        std::string text = textOf(bytes);
        const int track = name->field == TagField::Track ? TrackNumberOf(text) : 0;
        Fill(tags, name->field, std::move(text), track);
    }
}

} // namespace

std::optional<std::uint64_t> Id3v2End(const ByteSource& source, std::uint64_t offset) {
    const auto header = headerAt(source, offset);
    if (!header) return std::nullopt;
    constexpr std::uint8_t kFooter = 0x10;
    const bool footer = header->major == 4 && (header->flags & kFooter);
    // For a 2.4 tag at offset 0 with size 257 and a footer this is 10 + 257 + 10 = 277. The result
    // is not limited to the source's size, so it may lie past the end.
    return offset + kHeaderSize + header->size + (footer ? kHeaderSize : 0);
}

void ReadId3v2(const ByteSource& source, std::uint64_t offset, TrackTags& tags) {
    const auto header = headerAt(source, offset);
    if (!header) return;
    const std::uint64_t body = offset + kHeaderSize;
    const std::uint64_t end = std::min(body + header->size, source.size());
    // Covers an empty tag and a source that ends within or right after the header; end - body
    // below relies on it.
    if (end <= body) return;
    constexpr std::uint8_t kUnsynchronised = 0x80;
    if (header->major < 4 && (header->flags & kUnsynchronised)) {
        // Before 2.4 the frame sizes count the bytes after undoing it.
        const std::string raw = source.read(
            body, static_cast<std::size_t>(std::min<std::uint64_t>(end - body, kMaxUnsyncBytes)));
        const std::string plain = deunsynchronised(raw);
        // StringSource holds only a view, so plain has to live until readFrames returns.
        const StringSource memory(plain);
        readFrames(memory, 0, memory.size(), *header, tags);
        return;
    }
    readFrames(source, body, end, *header, tags);
}

void ReadId3v1(const ByteSource& source, TrackTags& tags) {
    constexpr std::uint64_t kSize = 128;
    if (source.size() < kSize) return;
    // The size check above keeps this offset from wrapping below zero.
    const std::string t = source.read(source.size() - kSize, kSize);
    if (t.size() < kSize || t.compare(0, 3, "TAG") != 0) return;
    const std::string_view v(t);
    Fill(tags, TagField::Title, EightBitText(v.substr(3, 30)));
    Fill(tags, TagField::Artist, EightBitText(v.substr(33, 30)));
    Fill(tags, TagField::Album, EightBitText(v.substr(63, 30)));
    // 1.1: a zero byte ends the comment and the next one is the track.
    if (t[125] == '\0' && t[126] != '\0') Fill(tags, TagField::Track, {}, byteAt(v, 126));
}

} // namespace zelk::tags
