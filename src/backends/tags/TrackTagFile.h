#pragma once
#include "backends/tags/ByteSource.h"
#include "platform/TrackTags.h"

namespace zelk::tags {

// The tags of a file by what it holds, not by its name: an ID3v2 tag at the start
// (of any file), then the ASF or RIFF header after it, else an ID3v1 tag at the end.
platform::TrackTags ReadTrackTags(const ByteSource& source);

// Reads files through the descriptors of the system, never more than the readers ask.
class FileTagReader final : public platform::TrackTagReader {
public:
    platform::TrackTags read(const std::string& path) const override;
};

} // namespace zelk::tags
