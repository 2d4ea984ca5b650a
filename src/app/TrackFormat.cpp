/*
 * Takes the extension from a path and tests it against the formats Play may open.
 */
#include "app/TrackFormat.h"

#include <string_view>

namespace zelk {

std::string TrackExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "/my.music/song" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot);
}

bool SupportedTrackFormat(const std::string& path) {
    const std::string ext = TrackExtension(path);
    return !ext.empty() && std::string_view(".mp3.wma.wav").find(ext) != std::string_view::npos;
}

} // namespace zelk
