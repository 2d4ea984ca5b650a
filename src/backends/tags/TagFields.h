#pragma once
#include <string>

#include "platform/TrackTags.h"

namespace zelk::tags {

// The four fields every format fills, in one place so that each format's reader
// is a table from its own names to these.
enum class TagField { Title, Artist, Album, Track };

// Sets the field from the text unless it already holds something (the first tag read wins).
inline void Fill(platform::TrackTags& tags, TagField field, std::string text, int track = 0) {
    switch (field) {
    case TagField::Title:
        if (tags.title.empty()) tags.title = std::move(text);
        break;
    case TagField::Artist:
        if (tags.artist.empty()) tags.artist = std::move(text);
        break;
    case TagField::Album:
        if (tags.album.empty()) tags.album = std::move(text);
        break;
    case TagField::Track:
        if (tags.trackNumber == 0) tags.trackNumber = track;
        break;
    }
}

inline bool Filled(const platform::TrackTags& tags, TagField field) {
    switch (field) {
    case TagField::Title:
        return !tags.title.empty();
    case TagField::Artist:
        return !tags.artist.empty();
    case TagField::Album:
        return !tags.album.empty();
    case TagField::Track:
        return tags.trackNumber != 0;
    }
    return true;
}

inline bool Complete(const platform::TrackTags& tags) {
    return !tags.title.empty() && !tags.artist.empty() && !tags.album.empty() &&
           tags.trackNumber != 0;
}

} // namespace zelk::tags
