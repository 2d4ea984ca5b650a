/*
 * Takes paths from outside the program and sorts them into list files and tracks, expanding
 * folders into their MP3 files. Lists are loaded first and tracks appended after; other paths are
 * taken as tracks without a check.
 */
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "playlist/Unit2.h"

namespace zelk {

namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool IsListFileName(const std::string& path) {
    static constexpr std::string_view ext = ".zelklist";
    // Refuses a bare extension and ensures at least one character before it, which the last line
    // reads.
    if (path.size() <= ext.size()) return false;
    const std::size_t from = path.size() - ext.size();
    for (std::size_t i = 0; i < ext.size(); ++i)
        if (lower(path[from + i]) != ext[i]) return false;
    // "/a/.zelklist" is refused, as its file name has nothing before the extension.
    return path[from - 1] != '/';
}

int TPlayList::AddOutsidePaths(const std::vector<std::string>& paths) {
    const platform::FileSystem& files = App().Files();
    std::vector<std::string> lists, tracks;
    for (const std::string& path : paths) {
        const auto found = files.status(path);
        // Tested before the name, so a folder called "x.zelklist" is expanded rather than loaded
        // as a list.
        if (found && found->type == platform::FileType::Folder) {
            // An unreadable folder stops the whole drop before anything changes.
            for (std::string& track : FolderTracks(files, path))
                tracks.push_back(std::move(track));
        } else if (IsListFileName(path)) {
            lists.push_back(path);
        } else {
            tracks.push_back(path);
        }
    }
    // Must precede AddTracks, because LoadListFile clears the rows. Of several lists, the last
    // one's rows remain.
    for (const std::string& list : lists)
        LoadListFile(list, CounterRefresh::PerTrack);
    if (tracks.empty()) return -1;
    // Taken before adding: with 3 rows present the result is 3, the index of the first new track;
    // -1 means no track was added.
    const int first = ListView1.Items.Count();
    AddTracks(tracks);
    return first;
}

} // namespace zelk
