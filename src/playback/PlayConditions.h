#pragma once
#include <string>

#include "app/TrackFormat.h"

namespace zelk::platform {
class FileSystem;
}

namespace zelk {

class Application;
class TListView;

// Whether a file (not a folder) exists at the path.
bool TrackFilePresent(const platform::FileSystem& files, const std::string& path);

// The play button's three checks of one row of the list, read once: the
// boxes they open let timers move the selection.
struct RowChecks {
    bool selected = false;
    bool present = false;
    bool supported = false;

    bool Playable() const { return selected && present && supported; }
    // The boxes of the checks that fail, in the play button's order.
    void Report(Application& app) const;
};

// The checks of row `index` (none selected when it is outside the list).
RowChecks CheckRow(const TListView& list, int index, const platform::FileSystem& files);

} // namespace zelk
