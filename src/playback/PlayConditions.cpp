#include "playback/PlayConditions.h"

#include "platform/FileSystem.h"

namespace zelk {

bool TrackFilePresent(const platform::FileSystem& files, const std::string& path) {
    if (path.empty()) return false;
    const auto status = files.status(path);
    return status && status->type != platform::FileType::Folder;
}

} // namespace zelk
