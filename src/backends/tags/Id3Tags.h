#pragma once
#include <cstdint>
#include <optional>

#include "backends/tags/ByteSource.h"
#include "platform/TrackTags.h"

namespace zelk::tags {

// Where the ID3v2 tag (2.2, 2.3 or 2.4) that starts at `offset` ends, footer included;
// nothing when none starts there.
std::optional<std::uint64_t> Id3v2End(const ByteSource& source, std::uint64_t offset);

// Fills the empty fields of `tags` from the ID3v2 tag at `offset`. The tag is walked
// frame by frame by seeking, so its claimed size costs nothing; only the wanted text
// frames are read, each up to a few KB (a tag unsynchronised as a whole, up to a bound).
void ReadId3v2(const ByteSource& source, std::uint64_t offset, platform::TrackTags& tags);

// Fills the empty fields of `tags` from an ID3v1 (1.1) tag in the last 128 bytes.
void ReadId3v1(const ByteSource& source, platform::TrackTags& tags);

} // namespace zelk::tags
