#pragma once
#include <cstdint>

#include "backends/tags/ByteSource.h"
#include "platform/TrackTags.h"

namespace zelk::tags {

// Whether an ASF (WMA) header object, or a RIFF WAVE file, starts at `offset`.
bool IsAsfAt(const ByteSource& source, std::uint64_t offset);
bool IsRiffWaveAt(const ByteSource& source, std::uint64_t offset);

// The ASF content description (title, author) and, of the extended one, the album
// and the track. The header's objects are walked by seeking; each of the two is read
// up to a bound.
void ReadAsf(const ByteSource& source, std::uint64_t offset, platform::TrackTags& tags);

// The RIFF INFO list (INAM, IART, IPRD, ITRK or IPRT) and an "id3 " chunk. The
// chunks are walked by seeking; a list is read up to a bound.
void ReadRiffInfo(const ByteSource& source, std::uint64_t offset, platform::TrackTags& tags);

} // namespace zelk::tags
