/*
 * Picks a decoder by the ending of the file's name. A listed kind is built here; the general kind
 * leaves the switch and reaches the plug-in. A WrongFormat thrown by either built-in reader ends
 * there too, while any other exception goes straight to the caller.
 */
#include "backends/audio/DecoderTable.h"

#include <array>

#include "backends/audio/DecoderErrors.h"
#include "backends/audio/Mpg123Decoder.h"
#include "backends/audio/WavDecoder.h"

namespace zelk::audio {

namespace {

struct Entry {
    std::string_view extension; // lower case, with the dot
    DecoderTable::Kind kind;
};

constexpr std::array kByExtension{
    Entry{".mp3", DecoderTable::Kind::Mpeg},
    Entry{".wav", DecoderTable::Kind::Wave},
    Entry{".wave", DecoderTable::Kind::Wave},
    Entry{".wma", DecoderTable::Kind::General},
};

// Changes only the bytes A to Z, so UTF-8 letters pass through untouched.
std::string lowerAscii(std::string_view s) {
    std::string lower(s);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace

DecoderTable::Kind DecoderTable::kindOf(std::string_view path) {
    // Looks for the dot in the last path component alone: "/a.b/song" has none there and is
    // General.
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return Kind::General;
    // The dot stays in, so "Song.MP3" gives ".mp3" as the table spells it.
    const std::string extension = lowerAscii(name.substr(dot));
    for (const Entry& e : kByExtension)
        if (e.extension == extension) return e.kind;
    return Kind::General;
}

std::unique_ptr<Decoder> DecoderTable::open(const std::string& path, OutputFormat out) const {
    try {
        switch (kindOf(path)) {
        case Kind::Mpeg:
            return std::make_unique<Mpg123Decoder>(path, out);
        case Kind::Wave:
            return std::make_unique<WavDecoder>(path, out);
        case Kind::General:
            break;
        }
    } catch (const WrongFormat&) {
        // Not what its name says: FFmpeg probes what it really is.
    }
    return ffmpeg_.open(path, out);
}

} // namespace zelk::audio
