/*
 * Finds title, artist, album and track number in ASF and RIFF WAVE data and hands them to Fill on
 * the caller's TrackTags. Both readers check the signature, then step from one sized block to the
 * next by offset and load only the blocks they need. An ASF parser gets its object with the
 * 24-byte header still in front, so its positions count from the object's start. An ID3v2 tag
 * inside a RIFF chunk goes to ReadId3v2. Damaged or cut data ends a walk without an error, and
 * fields filled before that point stay.
 */
#include "backends/tags/ContainerTags.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "backends/tags/Id3Tags.h"
#include "backends/tags/TagFields.h"
#include "backends/tags/TagText.h"

namespace zelk::tags {

namespace {

using platform::TrackTags;

// Bounds the walk over ASF objects and over RIFF chunks alike, so a file made of tiny blocks
// cannot keep a reader busy for long.
constexpr int kMaxObjects = 512;
constexpr std::size_t kMaxDescriptionBytes = 64 * 1024;
// The extended description may hold a cover picture before the album.
constexpr std::size_t kMaxExtendedBytes = 256 * 1024;

// Goes from the last byte down, so the highest byte is shifted furthest: 10 01 (hex) gives 0x0110,
// which is 272. The index is not checked, so the caller must know that at + count lies inside s;
// count may be 8 at most.
std::uint64_t littleEndian(std::string_view s, std::size_t at, std::size_t count) {
    std::uint64_t v = 0;
    for (std::size_t i = count; i-- > 0;)
        v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
    return v;
}

// Takes the minimum in 64 bits before narrowing, so a huge size from the file cannot be cut to a
// small one where size_t has 32 bits.
std::size_t readSize(std::uint64_t available, std::size_t bound) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(available, bound));
}

// ASF GUIDs as they lie in the file.
using Guid = std::array<std::uint8_t, 16>;
constexpr Guid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kContentDescription = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                      0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kExtendedContentDescription = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                              0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};

bool isGuid(std::string_view s, const Guid& guid) {
    // A read near the end of the source may be short or empty; that counts as no match.
    return s.size() >= guid.size() &&
           std::equal(guid.begin(), guid.end(), s.begin(),
                      [](std::uint8_t g, char c) { return g == static_cast<std::uint8_t>(c); });
}

constexpr std::uint64_t kAsfObjectHeader = 24; // GUID and 64-bit size

// Title and author, the first two of its five strings.
void readContentDescription(std::string_view d, TrackTags& tags) {
    // Five 16-bit lengths take 10 bytes, so the strings start at byte 34. With a title of 8 bytes
    // the title is at 34 to 41 and the author begins at 42.
    constexpr std::size_t kLengths = kAsfObjectHeader + 10;
    if (d.size() < kLengths) return;
    const std::size_t titleLength = littleEndian(d, kAsfObjectHeader, 2);
    const std::size_t authorLength = littleEndian(d, kAsfObjectHeader + 2, 2);
    const std::string_view strings = d.substr(kLengths);
    const std::string_view title = strings.substr(0, titleLength);
    Fill(tags, TagField::Title, Utf16Text(title, false));
    // substr throws when its start lies past the end, which a title length larger than the data
    // would cause. A length that is merely too long is clamped.
    if (titleLength < strings.size())
        Fill(tags, TagField::Artist, Utf16Text(strings.substr(titleLength, authorLength), false));
}

struct AsfName {
    std::string_view name;
    TagField field;
    int trackBase; // WM/Track counts from 0
};
constexpr std::array kAsfNames = {
    AsfName{"WM/AlbumTitle", TagField::Album, 0},
    AsfName{"WM/TrackNumber", TagField::Track, 0},
    AsfName{"WM/AlbumArtist", TagField::Artist, 0},
    AsfName{"WM/Track", TagField::Track, 1},
};

enum AsfType : std::uint16_t {
    kString = 0,
    kBytes = 1,
    kBool = 2,
    kDword = 3,
    kQword = 4,
    kWord = 5
};

// Each entry is a name length, the name, a type, a value length and the value. Lengths are in
// bytes and are checked before use, so an object cut at the read bound still yields the entries
// that fit whole.
void readExtendedDescription(std::string_view d, TrackTags& tags) {
    if (d.size() < kAsfObjectHeader + 2) return;
    const std::size_t count = littleEndian(d, kAsfObjectHeader, 2);
    std::size_t pos = kAsfObjectHeader + 2;
    for (std::size_t n = 0; n < count; ++n) {
        if (pos + 2 > d.size()) return;
        const std::size_t nameLength = littleEndian(d, pos, 2);
        pos += 2;
        if (pos + nameLength + 4 > d.size()) return;
        const std::string name = Utf16Text(d.substr(pos, nameLength), false);
        pos += nameLength;
        const auto type = static_cast<std::uint16_t>(littleEndian(d, pos, 2));
        const std::size_t valueLength = littleEndian(d, pos + 2, 2);
        pos += 4;
        if (pos + valueLength > d.size()) return;
        const std::string_view value = d.substr(pos, valueLength);
        pos += valueLength;

        const auto known = std::find_if(kAsfNames.begin(), kAsfNames.end(),
                                        [&](const AsfName& a) { return a.name == name; });
        if (known == kAsfNames.end()) continue;
        if (known->field != TagField::Track) {
            if (type == kString) Fill(tags, known->field, Utf16Text(value, false));
            continue;
        }
        // Kept apart from zero because 0 is a real value here: a WM/Track of 0 means track 1.
        std::optional<std::uint64_t> number;
        if (type == kString) {
            const std::string text = Utf16Text(value, false);
            if (!text.empty() && text[0] >= '0' && text[0] <= '9')
                number = static_cast<std::uint64_t>(TrackNumberOf(text));
        } else if ((type == kDword && valueLength == 4) || (type == kQword && valueLength == 8) ||
                   (type == kWord && valueLength == 2)) {
            // The length has to fit the type, so this reads 2, 4 or 8 bytes and the result fits 64
            // bits.
            number = littleEndian(value, 0, valueLength);
        }
        if (!number) continue;
        // WM/Track 4 becomes 5, while WM/TrackNumber 4 stays 4. The largest 64-bit value plus 1
        // wraps to 0 and is dropped by the range check, which also keeps the cast to int exact.
        const std::uint64_t track = *number + static_cast<std::uint64_t>(known->trackBase);
        if (track > 0 && track <= 1'000'000)
            Fill(tags, TagField::Track, {}, static_cast<int>(track));
    }
}

} // namespace

bool IsAsfAt(const ByteSource& source, std::uint64_t offset) {
    return isGuid(source.read(offset, 16), kHeaderObject);
}

bool IsRiffWaveAt(const ByteSource& source, std::uint64_t offset) {
    const std::string h = source.read(offset, 12);
    return h.size() == 12 && h.compare(0, 4, "RIFF") == 0 && h.compare(8, 4, "WAVE") == 0;
}

void ReadAsf(const ByteSource& source, std::uint64_t offset, TrackTags& tags) {
    const std::string h = source.read(offset, 30);
    if (h.size() < 30 || !isGuid(h, kHeaderObject)) return;
    // The claimed size is capped before the offset is added, so the sum cannot be wrapped by a
    // huge claim. At offset 100 in a source of 2000 bytes, a claim of 5000 gives min(2100, 2000) =
    // 2000.
    const std::uint64_t end =
        std::min(offset + std::min(littleEndian(h, 16, 8), source.size()), source.size());
    std::uint64_t pos = offset + 30;
    for (int n = 0; n < kMaxObjects && pos + kAsfObjectHeader <= end; ++n) {
        const std::string o = source.read(pos, kAsfObjectHeader);
        if (o.size() < kAsfObjectHeader) return;
        const std::uint64_t size = littleEndian(o, 16, 8);
        // A size below 24 could leave pos where it is or move it into the object's own header. The
        // loop condition has ensured that end - pos is at least 24, so the subtraction cannot
        // wrap.
        if (size < kAsfObjectHeader || size > end - pos) return;
        if (isGuid(o, kContentDescription))
            readContentDescription(source.read(pos, readSize(size, kMaxDescriptionBytes)), tags);
        else if (isGuid(o, kExtendedContentDescription))
            readExtendedDescription(source.read(pos, readSize(size, kMaxExtendedBytes)), tags);
        pos += size;
    }
}

void ReadRiffInfo(const ByteSource& source, std::uint64_t offset, TrackTags& tags) {
    if (!IsRiffWaveAt(source, offset)) return;
    struct InfoName {
        std::string_view id;
        TagField field;
    };
    static constexpr std::array kInfo = {
        InfoName{"INAM", TagField::Title}, InfoName{"IART", TagField::Artist},
        InfoName{"IPRD", TagField::Album}, InfoName{"ITRK", TagField::Track},
        InfoName{"IPRT", TagField::Track},
    };
    constexpr std::uint64_t kChunkHeader = 8;
    const std::uint64_t end = source.size();
    std::uint64_t pos = offset + 12;
    for (int n = 0; n < kMaxObjects && pos + kChunkHeader <= end; ++n) {
        const std::string c = source.read(pos, kChunkHeader);
        if (c.size() < kChunkHeader) return;
        const std::uint64_t size = littleEndian(c, 4, 4);
        const std::uint64_t data = pos + kChunkHeader;
        // Moved on before the checks below, so that each continue lands on the next chunk. Chunks
        // are padded to even length: 5 bytes of data occupy 6.
        pos = data + size + (size & 1);
        const std::string_view id = std::string_view(c).substr(0, 4);
        if (id == "id3 " || id == "ID3 ") {
            ReadId3v2(source, data, tags);
            continue;
        }
        if (id != "LIST") continue;
        const std::string list = source.read(data, readSize(size, kMaxDescriptionBytes));
        if (list.size() < 4 || list.compare(0, 4, "INFO") != 0) continue;
        // Starts after the four bytes "INFO". An entry at 4 with 5 bytes of text has its text at
        // 12 to 16, and the next entry begins at 18.
        for (std::size_t at = 4; at + kChunkHeader <= list.size();) {
            const std::string_view sub = std::string_view(list).substr(at);
            const std::size_t subSize = littleEndian(sub, 4, 4);
            const std::string_view text = sub.substr(kChunkHeader, subSize);
            const auto known = std::find_if(kInfo.begin(), kInfo.end(), [&](const InfoName& i) {
                return i.id == sub.substr(0, 4);
            });
            if (known != kInfo.end()) {
                std::string value = EightBitText(text);
                const int track = known->field == TagField::Track ? TrackNumberOf(value) : 0;
                Fill(tags, known->field, std::move(value), track);
            }
            // The text that is present was already taken, since substr clamps the length; a size
            // beyond the whole list only ends the walk.
            if (subSize > list.size()) break;
            at += kChunkHeader + subSize + (subSize & 1);
        }
    }
}

} // namespace zelk::tags
