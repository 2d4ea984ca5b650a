/*
 * Decides whether a track can be played from its path text and one file status query, without
 * opening it.
 */
#include "playback/PlayConditions.h"

#include "platform/FileSystem.h"

namespace zelk {

std::string TrackExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "/a.b/song" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot);
}

bool SupportedTrackFormat(const std::string& path) {
    const std::string ext = TrackExtension(path);
    return !ext.empty() && std::string_view(".mp3.wma.wav").find(ext) != std::string_view::npos;
}

bool TrackFilePresent(const platform::FileSystem& files, const std::string& path) {
    if (path.empty()) return false;
    const auto status = files.status(path);
    // A path without a status counts as absent.
    return status && status->type != platform::FileType::Folder;
}

} // namespace zelk
