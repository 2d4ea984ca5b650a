/*
 * Sorts paths that come from outside the window into folders, list files and tracks, and puts them
 * into the play list. Failures are gathered in one RefusedPaths and told at the end, so one bad
 * path does not stop the others. DropOutsidePaths does the same work later, from the event loop.
 */
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/Globals.h"
#include "app/TrackFormat.h"
#include "platform/EventLoop.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "playlist/RefusedPaths.h"
#include "playlist/Unit2.h"

namespace zelk {

namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWithName(const std::string& path, std::string_view ext) {
    // A path no longer than the extension is out, which also keeps from - 1 below in range.
    if (path.size() <= ext.size()) return false;
    const std::size_t from = path.size() - ext.size();
    for (std::size_t i = 0; i < ext.size(); ++i)
        if (lower(path[from + i]) != ext[i]) return false;
    // A bare extension is not a name: in "/a/.txt" the extension starts at index 3 and index 2 is
    // a slash, so the answer is false.
    return path[from - 1] != '/';
}

} // namespace

bool IsListFileName(const std::string& path) {
    return endsWithName(path, ".zelklist") || endsWithName(path, ".txt");
}

// Returns the row of the first track added, or -1 when no tracks were added, even if a list was
// loaded.
int TPlayList::AddOutsidePaths(const std::vector<std::string>& paths) {
    const platform::FileSystem& files = App().Files();
    RefusedPaths refused;
    std::vector<std::string> lists, tracks;
    for (const std::string& path : paths) {
        if (!ListCanHold(path)) {
            refused.LineBreak(path);
            continue;
        }
        const auto found = files.status(path);
        // Checked before the name, so a folder called "old.txt" is read as a folder.
        if (found && found->type == platform::FileType::Folder) {
            try {
                for (std::string& track : refused.Keep(FolderTracks(files, path)))
                    tracks.push_back(std::move(track));
            } catch (const std::exception& error) {
                refused.Failed(error.what());
            }
        } else if (IsListFileName(path)) {
            lists.push_back(path);
        } else if (SupportedTrackFormat(path)) {
            tracks.push_back(path);
        } else {
            refused.Unsupported(path);
        }
    }
    // One that cannot be read is told about; the rest are taken all the same.
    for (const std::string& list : lists) {
        try {
            LoadListFile(list, CounterRefresh::PerTrack);
        } catch (const std::exception& error) {
            refused.Failed(error.what());
        }
    }
    int first = -1;
    if (!tracks.empty()) {
        // The new rows start at the old count: with 5 rows present the first track lands at index
        // 5.
        first = ListView1.Items.Count();
        AddTracks(tracks);
    }
    refused.Tell(App());
    return first;
}

void TPlayList::DropOutsidePaths(const std::vector<std::string>& paths) {
    // After the drop has been answered: a file manager's drag must not wait on a box.
    App().Platform().loop.post([paths] {
        // The task holds its own copy of the paths and looks PlayList up only when it runs; if the
        // window is gone by then, nothing happens.
        if (PlayList) PlayList->App().Dispatch([&paths] { PlayList->AddOutsidePaths(paths); });
    });
}

} // namespace zelk
