/*
 * Builds tagged audio files byte by byte and checks what the tag reader takes from them: ID3v1,
 * ID3v2.2 to 2.4, ASF and RIFF. The builders nest, a frame within a tag or a value within an
 * object within a file, and each writes the size of what it wraps, so sizes agree until a test
 * overwrites one to imitate damage. Most cases go through tagsOf, which reads from a string in
 * memory. SparseSource plays files too large to build and counts the bytes read, and the last test
 * reads real files from a temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "backends/tags/TagText.h"
#include "backends/tags/TrackTagFile.h"

namespace zelk::test {

namespace {

using platform::TrackTags;
using tags::ReadTrackTags;
using tags::StringSource;

// Lowest byte first, as ASF and RIFF store numbers: le(4, 2) is 04 00. At most 8 bytes, the width
// of v.
std::string le(std::uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}
// Highest byte first, as ID3v2.2 and 2.3 store frame sizes: be(7, 4) is 00 00 00 07.
std::string be(std::uint64_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}
// Seven bits to a byte with the top bit clear, as ID3v2 writes tag sizes and 2.4 also frame sizes.
// 201 becomes 00 00 01 49, since 1 * 128 + 73 = 201. Values from 2^28 up lose their high bits.
std::string syncsafe(std::uint32_t v) {
    return {static_cast<char>((v >> 21) & 0x7F), static_cast<char>((v >> 14) & 0x7F),
            static_cast<char>((v >> 7) & 0x7F), static_cast<char>(v & 0x7F)};
}
std::string utf16le(const std::u16string& s) {
    std::string out;
    // Goes by code units, not characters, so a surrogate pair is written as it stands and a lone
    // surrogate can be produced on purpose.
    for (char16_t c : s)
        out += le(c, 2);
    return out;
}
std::string utf16be(const std::u16string& s) {
    std::string out;
    for (char16_t c : s)
        out += be(c, 2);
    return out;
}

// ID3v2 frames and tags.
std::string frame22(const std::string& id, const std::string& data) {
    // Version 2.2 has a three-letter id, a three-byte size and no flags, 6 bytes before the data.
    return id + be(data.size(), 3) + data;
}
std::string frame23(const std::string& id, const std::string& data) {
    // A plain size followed by two flag bytes, both zero: 10 bytes before the data.
    return id + be(data.size(), 4) + std::string(2, '\0') + data;
}
std::string frame24(const std::string& id, const std::string& data, char format = 0) {
    // Same layout as 2.3, but the size is syncsafe and the second flag byte can be set to mark the
    // data as compressed, unsynchronised or preceded by its length.
    return id + syncsafe(static_cast<std::uint32_t>(data.size())) + '\0' + format + data;
}
std::string id3(int major, const std::string& frames, std::uint8_t flags = 0,
                std::uint32_t padding = 16) {
    // The size counts frames and padding but not this 10-byte header. The zeros of the padding are
    // no valid frame id, so they end the walk over the frames.
    return "ID3" + std::string{static_cast<char>(major), '\0', static_cast<char>(flags)} +
           syncsafe(static_cast<std::uint32_t>(frames.size()) + padding) + frames +
           std::string(padding, '\0');
}
std::string id3v1(const std::string& title, const std::string& artist, const std::string& album,
                  int track) {
    // Fields have a fixed width: shorter text is filled with zeros and longer text is cut at 30
    // bytes.
    auto field = [](std::string s) {
        s.resize(30, '\0');
        return s;
    };
    std::string comment(28, '\0');
    // Always 128 bytes: 3 + 3 * 30 + 4 + 28 + 3. The zero after the comment, at offset 125, is
    // what marks the next byte as a track number.
    return "TAG" + field(title) + field(artist) + field(album) + "2001" + comment + '\0' +
           static_cast<char>(track) + '\0';
}

// ASF: the header object around its children.
std::string asfObject(const std::string& guid, const std::string& body) {
    // The size includes the object's own header, 16 bytes of id and 8 of size, hence the 24.
    return guid + le(24 + body.size(), 8) + body;
}
// The length is given because the id contains zero bytes, at which a string built from the bare
// literal would end.
const std::string kAsfHeader("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C",
                             16);
const std::string kAsfContent("\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C",
                              16);
const std::string kAsfExtended("\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50",
                               16);
// An id unlike the ones above, for an object the reader has to step over.
const std::string kAsfOther = std::string(16, '\x11');
std::string asfContent(const std::u16string& title, const std::u16string& author) {
    // Lengths are in bytes and include the closing zero: a title of five letters takes (5 + 1) * 2
    // = 12. All five lengths come first, then the texts in the same order; the last three are
    // empty here.
    const std::string t = utf16le(title + u'\0'), a = utf16le(author + u'\0');
    return asfObject(kAsfContent,
                     le(t.size(), 2) + le(a.size(), 2) + le(0, 2) + le(0, 2) + le(0, 2) + t + a);
}
std::string asfValue(const std::u16string& name, int type, const std::string& value) {
    const std::string n = utf16le(name + u'\0');
    // The value's size precedes it, which lets a reader pass over a value it has no use for, such
    // as a picture.
    return le(n.size(), 2) + n + le(type, 2) + le(value.size(), 2) + value;
}
std::string asfFile(const std::string& children, int count) {
    // 30 is the fixed part of the header: 16 of id, 8 of size, 4 of object count and 2 more bytes.
    // The 64 zeros behind the children lie outside the announced size.
    const std::string header = kAsfHeader + le(30 + children.size(), 8) + le(count, 4) + "\x01\x02";
    return header + children + std::string(64, '\0');
}

// RIFF WAVE with the chunks given.
std::string chunk(const std::string& id, const std::string& data) {
    std::string c = id + le(data.size(), 4) + data;
    // Chunks start at even offsets. The pad byte is not part of the size, so a reader that forgets
    // it loses its place after any chunk of odd length.
    if (data.size() % 2) c += '\0';
    return c;
}
std::string wav(const std::string& chunks) {
    // The size counts from "WAVE" on, so 4 plus the chunks, and leaves out the first 8 bytes.
    return "RIFF" + le(4 + chunks.size(), 4) + "WAVE" + chunks;
}
const std::string kFmt = chunk("fmt ", std::string(16, '\x01'));

TrackTags tagsOf(const std::string& bytes) {
    return ReadTrackTags(StringSource(bytes));
}

TrackTags tagged(std::string title, std::string artist, std::string album, int track) {
    return {std::move(title), std::move(artist), std::move(album), track};
}

// A file of any size, zero everywhere but where bytes are placed; counts what is read.
class SparseSource final : public tags::ByteSource {
public:
    explicit SparseSource(std::uint64_t size) : size_(size) {}
    void place(std::uint64_t at, std::string bytes) { parts_[at] = std::move(bytes); }
    std::uint64_t size() const override { return size_; }
    std::string read(std::uint64_t offset, std::size_t count) const override {
        // Returning here also keeps size_ - offset below from wrapping round, as both are
        // unsigned.
        if (offset >= size_) return {};
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
        // Counts what is really handed out, after the cut at the end of the file, and not what was
        // asked for.
        bytesRead += count;
        std::string out(count, '\0');
        for (const auto& [at, bytes] : parts_) {
            // Copies just the part of each placed piece that overlaps the requested range. A read
            // may start or end in the middle of a piece.
            for (std::size_t i = 0; i < bytes.size(); ++i)
                if (at + i >= offset && at + i < offset + count) out[at + i - offset] = bytes[i];
        }
        return out;
    }
    // Mutable, because read is const in the interface but has to keep count.
    mutable std::uint64_t bytesRead = 0;

private:
    std::uint64_t size_;
    std::map<std::uint64_t, std::string> parts_;
};

} // namespace

} // namespace zelk::test

namespace zelk::platform {
// GoogleTest finds this by the argument's namespace, so it has to stand in zelk::platform beside
// TrackTags. A failed comparison then prints the fields instead of raw bytes.
void PrintTo(const TrackTags& t, std::ostream* os) {
    *os << "{" << t.title << " | " << t.artist << " | " << t.album << " | " << t.trackNumber << "}";
}
} // namespace zelk::platform

namespace zelk::test {

TEST(TagText, EncodingsBecomeUtf8) {
    // E9 on its own is not valid UTF-8, so the bytes are taken as Latin-1, and the spaces at the
    // end are dropped. The next line is valid UTF-8 and stays as it is.
    EXPECT_EQ(tags::EightBitText("Caf\xE9  \0junk"), "Café");
    EXPECT_EQ(tags::EightBitText("Песня"), "Песня"); // UTF-8 in a one-byte field
    EXPECT_EQ(tags::Utf16TextWithBom("\xFF\xFE" + utf16le(u"Песня")), "Песня");
    EXPECT_EQ(tags::Utf16TextWithBom("\xFE\xFF" + utf16be(u"Песня")), "Песня");
    // The last byte is half a code unit and is ignored. The surrogate pair before it becomes one
    // character of four UTF-8 bytes.
    EXPECT_EQ(tags::Utf16Text(utf16le(u"a\U0001F3B5") + "\x01", false), "a\xF0\x9F\x8E\xB5");
    // A lone surrogate and broken UTF-8 become U+FFFD, never bytes D-Bus refuses.
    EXPECT_EQ(tags::Utf16Text(utf16le(std::u16string{u'a', char16_t(0xD800), u'b'}), false),
              "a\xEF\xBF\xBD"
              "b");
    // C3 opens a two-byte sequence whose second byte is not there.
    EXPECT_EQ(tags::Utf8Text("a\xC3"), "a\xEF\xBF\xBD");
    EXPECT_EQ(tags::TrackNumberOf("03/12"), 3);
    EXPECT_EQ(tags::TrackNumberOf("x"), 0);
    // Too large for a track number gives 0, the same answer as for text without a number, and not
    // a wrapped value.
    EXPECT_EQ(tags::TrackNumberOf("99999999999"), 0);
}

TEST(TrackTags, Id3v2VersionsAndEncodings) {
    const std::string longTitle(200, 'x'); // a syncsafe size differs from a plain one
    struct Case {
        // The first byte of a text frame names its encoding: 0 Latin-1, 1 UTF-16 with a byte-order
        // mark, 2 UTF-16BE, 3 UTF-8. Literals such as "\x03" "7" are split because an escape would
        // swallow the digits that follow it.
        const char* what;
        // Unsynchronisation puts a zero after FF, so 01 FF 00 FE reads as 01 FF FE. With the whole
        // 2.3 tag treated that way, a frame's size counts the bytes after the zeros are removed,
        // hence 7 written over 8. In the extended header case the tag size is 27: 10 for that
        // header, 12 for the frame and 5 of padding.
        std::string file;
        // Of several values in a 2.4 frame, separated by a zero, the first is expected. Fields
        // without a readable frame stay empty, and the track stays 0.
        TrackTags want;
    } cases[] = {
        {"2.3, UTF-16 with BOM and Latin-1",
         id3(3, frame23("TIT2", "\x01\xFF\xFE" + utf16le(u"Песня")) +
                    frame23("TPE1", "\x01\xFE\xFF" + utf16be(u"Исполнитель")) +
                    frame23("TALB", std::string("\0Caf\xE9", 5)) +
                    frame23("TRCK", std::string("\0"
                                                "3/12",
                                                5))),
         tagged("Песня", "Исполнитель", "Café", 3)},
        {"2.4, UTF-8, UTF-16BE, syncsafe sizes, a list of values",
         id3(4, frame24("TIT2", "\x03" + longTitle) +
                    frame24("TPE1", "\x02" + utf16be(u"Группа") + std::string(2, '\0') +
                                        utf16be(u"Другая")) +
                    frame24("TALB", "\x03"
                                    "Альбом") +
                    frame24("TRCK", "\x03"
                                    "7")),
         tagged(longTitle, "Группа", "Альбом", 7)},
        {"2.4 frame flags: data length and unsynchronisation",
         id3(4, frame24("TIT2",
                        std::string("\0\0\0\x0C", 4) + std::string("\x01\xFF\x00\xFE", 4) +
                            utf16le(u"Ля"),
                        0x03)),
         tagged("Ля", "", "", 0)},
        {"2.3 unsynchronised as a whole",
         id3(3,
             frame23("TIT2", std::string("\x01\xFF\x00\xFE", 4) + utf16le(u"Ля"))
                 .replace(4, 4, be(7, 4)),
             0x80),
         tagged("Ля", "", "", 0)},
        {"2.2", id3(2, frame22("TT2", std::string("\0Title", 6)) + frame22("TP1", "\x03Артист")),
         tagged("Title", "Артист", "", 0)},
        {"a compressed frame is left alone",
         id3(4, frame24("TIT2", "\x03zzz", 0x08) + frame24("TALB", "\x03"
                                                                   "A")),
         tagged("", "", "A", 0)},
        {"an extended header is skipped",
         std::string("ID3\x03\x00\x40", 6) + syncsafe(10 + 17) + be(6, 4) + std::string(6, '\0') +
             frame23("TIT2", "\x03T") + std::string(10, '\0'),
         tagged("T", "", "", 0)},
    };
    // The bytes added behind the tag stand for the audio and must not leak into a field.
    for (const Case& c : cases)
        EXPECT_EQ(tagsOf(c.file + "audio"), c.want) << c.what;
}

TEST(TrackTags, DamagedAndTruncatedTagsKeepWhatCameBefore) {
    const std::string good = frame24("TIT2", "\x03"
                                             "Песня");
    struct Case {
        const char* what;
        // The first file ends 12 bytes into its second frame: 10 of frame header, the encoding
        // byte and one letter. The incomplete frame is dropped whole, so the artist is empty and
        // not "A". A size byte of 80 hex breaks the seven-bit rule and voids the tag, even though
        // a good frame follows.
        std::string file;
        TrackTags want;
    } cases[] = {
        {"tag cut short",
         id3(4, good + frame24("TPE1", "\x03"
                                       "Artist"))
             .substr(0, 10 + good.size() + 12),
         tagged("Песня", "", "", 0)},
        {"frame larger than the tag",
         id3(4,
             good + "TPE1" + syncsafe(1 << 20) +
                 "\0\0\x03"
                 "A",
             0),
         tagged("Песня", "", "", 0)},
        {"garbage id stops the walk",
         id3(4, good + "t@#!" + syncsafe(2) +
                    "\0\0\x03"
                    "A"),
         tagged("Песня", "", "", 0)},
        {"empty frame and unknown encoding", id3(4, frame24("TIT2", "") + frame24("TPE1", "\x07x")),
         tagged("", "", "", 0)},
        {"header with a size byte over 127",
         std::string("ID3\x04\x00\x00\x00\x00\x00\x80", 10) + good, tagged("", "", "", 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tagsOf(c.file), c.want) << c.what;

    // A text frame far longer than any title is cut, not read whole.
    const TrackTags huge = tagsOf(id3(4, frame24("TIT2", "\x03" + std::string(100'000, 'a'))));
    // Loose bounds on purpose: the text has to be cut far below its 100000 bytes, but the exact
    // limit is left to the reader.
    EXPECT_GT(huge.title.size(), 1000u);
    EXPECT_LT(huge.title.size(), 10'000u);
}

// A tag claiming 200 MB, its title behind a 150 MB picture: only frame headers are read.
TEST(TrackTags, AHugeTagCostsOnlyWhatIsRead) {
    constexpr std::uint32_t kPicture = 150'000'000;
    constexpr std::uint32_t kTag = 200'000'000;
    // 10 bytes of tag header lie outside the tag's size, and 1000 bytes follow it.
    SparseSource file(kTag + 10 + 1000);
    file.place(0, std::string("ID3\x04\x00\x00", 6) + syncsafe(kTag));
    file.place(10, "APIC" + syncsafe(kPicture) + std::string(2, '\0'));
    // The picture's frame header takes bytes 10 to 19 and its data starts at 20, so the title's
    // frame begins at 150000020. The reader gets there only by adding the picture's size.
    file.place(20 + kPicture, frame24("TIT2", "\x03"
                                              "После картинки"));
    EXPECT_EQ(ReadTrackTags(file).title, "После картинки");
    // Reading the picture instead of stepping over it would cost about 150 MB against this limit
    // of 64 KB.
    EXPECT_LT(file.bytesRead, 64u * 1024);

    // Unsynchronised as a whole, it is read up to a bound and no further.
    SparseSource unsync(kTag + 10);
    // The flag 80 hex marks the whole tag as unsynchronised, so zeros may have to be removed
    // before frame positions can be worked out, and stepping over data is no longer an option.
    unsync.place(0, std::string("ID3\x03\x00\x80", 6) + syncsafe(kTag));
    ReadTrackTags(unsync);
    EXPECT_LE(unsync.bytesRead, 300u * 1024);
}

TEST(TrackTags, Id3v1FillsWhatId3v2Lacks) {
    const std::string v1 = id3v1("Old title", "Old artist", "Альбом", 9);
    // The tag is looked for in the last 128 bytes of the file, behind whatever comes before.
    EXPECT_EQ(tagsOf("\xFF\xFB" + std::string(300, '\0') + v1),
              tagged("Old title", "Old artist", "Альбом", 9));
    // Merged field by field: the title comes from ID3v2, while the artist, album and track it
    // lacks come from the old tag.
    EXPECT_EQ(tagsOf(id3(4, frame24("TIT2", "\x03New")) + std::string(300, '\0') + v1),
              tagged("New", "Old artist", "Альбом", 9));
    // 1.0: the comment runs to the end, no track.
    std::string v10 = v1;
    // Overwrites the zero that announces a track number. The 9 behind it then counts as comment
    // text, and the track is 0.
    v10[125] = 'c';
    EXPECT_EQ(tagsOf(v10).trackNumber, 0);
}

TEST(TrackTags, AsfContentAndExtendedDescription) {
    const std::string extended =
        asfObject(kAsfExtended, le(4, 2) + asfValue(u"WM/Picture", 1, std::string(50, '\x7F')) +
                                    asfValue(u"WM/AlbumTitle", 0, utf16le(u"Альбом\0")) +
                                    asfValue(u"WM/Track", 3, le(4, 4)) +
                                    asfValue(u"WM/TrackNumber", 3, le(7, 4)));
    // The unknown object stands first, so the reader has to pass it by its size to reach the
    // others.
    const std::string children =
        asfObject(kAsfOther, std::string(40, '\0')) + asfContent(u"Песня", u"Артист") + extended;
    EXPECT_EQ(tagsOf(asfFile(children, 3)), tagged("Песня", "Артист", "Альбом", 5));

    // WM/Track alone counts from 0; a string number is read too.
    EXPECT_EQ(
        tagsOf(asfFile(asfObject(kAsfExtended, le(1, 2) + asfValue(u"WM/Track", 3, le(0, 4))), 1))
            .trackNumber,
        1);
    // Type 0 holds text. Unlike WM/Track, this number is taken as it stands, so "12" gives 12.
    EXPECT_EQ(tagsOf(asfFile(asfObject(kAsfExtended,
                                       le(1, 2) + asfValue(u"WM/TrackNumber", 0, utf16le(u"12"))),
                             1))
                  .trackNumber,
              12);

    // Lengths past the object, an object past the header: what there is, and what came before.
    std::string lying = asfFile(asfContent(u"Песня", u"Артист"), 1);
    // Offset 54 is the title's length: 30 bytes of file header and 24 of object header come before
    // it. With 60000 there, the title ends at its own closing zero, and the author would start
    // past the object, so it stays empty.
    lying.replace(30 + 24, 2, le(60000, 2));
    EXPECT_EQ(tagsOf(lying), tagged("Песня", "", "", 0));
    std::string cut = asfFile(asfContent(u"Песня", u"") + asfObject(kAsfExtended, le(9, 2)), 2);
    // Offset 16 is the header's own size, now 2^40 and far beyond the file. The last object also
    // announces 9 values and holds none.
    cut.replace(16, 8, le(1ull << 40, 8));
    // Without the 64 trailing zeros the file ends right after the last object, so the walk has to
    // stop at the end of the file and not at the announced size.
    EXPECT_EQ(tagsOf(cut.substr(0, cut.size() - 64)), tagged("Песня", "", "", 0));
}

TEST(TrackTags, RiffInfoList) {
    // "odd" has three bytes and so a pad byte, and its id matches no field. The album and track
    // behind it are found only if both the chunk and its pad are skipped.
    const std::string info = "INFO" + chunk("INAM", "Песня\0") + chunk("IART", "Caf\xE9") +
                             chunk("ICMT", "odd") + chunk("IPRD", "Album") + chunk("ITRK", "4");
    // After the samples, as some writers put it, behind an odd-sized chunk.
    const std::string file =
        wav(kFmt + chunk("data", std::string(101, '\0')) + chunk("LIST", info));
    // The data chunk has 101 bytes and a pad byte, which puts the same demand on the outer walk.
    EXPECT_EQ(tagsOf(file), tagged("Песня", "Café", "Album", 4));

    // An ID3v2 tag in front of the file, and an "id3 " chunk: both are read.
    EXPECT_EQ(tagsOf(id3(3, frame23("TIT2", "\x03"
                                            "Front")) +
                     file),
              tagged("Front", "Café", "Album", 4));
    EXPECT_EQ(tagsOf(wav(kFmt + chunk("id3 ", id3(4, frame24("TALB", "\x03"
                                                                     "В чанке"))))),
              tagged("", "", "В чанке", 0));

    // A sub-chunk claiming more than its list: no read past it.
    std::string lying = wav(chunk("LIST", "INFO" + chunk("INAM", "Title")));
    // Offset 28 is the size of INAM: 12 bytes of RIFF header, 8 of LIST header, "INFO" and the id.
    // In 32 bits, 32 + 0xFFFFFFF0 would wrap to 16, before the chunk itself; the size has to be
    // held to the list's end.
    lying.replace(12 + 8 + 4 + 4, 4, le(0xFFFFFFF0u, 4));
    EXPECT_EQ(tagsOf(lying).title, "Title");
    EXPECT_EQ(tagsOf(wav(kFmt)), TrackTags{});
}

TEST(TrackTags, FilesThatHoldNoTags) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("zelk_tags_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const tags::FileTagReader reader;
    const std::string tagged = (dir / "t.mp3").string();
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // out and closed before it is read.
    std::ofstream(tagged, std::ios::binary)
        << id3(3, frame23("TIT2", "\x03На диске")) << "\xFF\xFB";
    EXPECT_EQ(reader.read(tagged).title, "На диске");
    // Gone, a folder, a FIFO nobody writes to: nothing, at once.
    EXPECT_EQ(reader.read((dir / "none.mp3").string()), TrackTags{});
    EXPECT_EQ(reader.read(dir.string()), TrackTags{});
    const std::string fifo = (dir / "fifo.mp3").string();
    // Asserted, because without the FIFO the next check would pass as just another missing file. A
    // plain open for reading would wait here until some process opened the other end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(reader.read(fifo), TrackTags{});
    EXPECT_EQ(tagsOf(""), TrackTags{});
    std::filesystem::remove_all(dir);
}

} // namespace zelk::test
