#pragma once
#include <string>

namespace zelk::platform {

// What a track's own tags say of it; empty fields (and 0) where they say nothing.
// Texts are UTF-8.
struct TrackTags {
    std::string title;
    std::string artist;
    std::string album;
    int trackNumber = 0;
    bool operator==(const TrackTags&) const = default;
};

// Reads the tags of a file. A read costs a bounded number of bytes whatever the
// file claims, so it may run on the UI thread; an unreadable file has no tags.
class TrackTagReader {
public:
    virtual ~TrackTagReader() = default;
    virtual TrackTags read(const std::string& path) const = 0;
};

} // namespace zelk::platform
