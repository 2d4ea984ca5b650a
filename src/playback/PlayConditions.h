#pragma once
#include <string>

#include "app/TrackFormat.h"

namespace zelk::platform {
class FileSystem;
}

namespace zelk {

// Whether a file (not a folder) exists at the path.
bool TrackFilePresent(const platform::FileSystem& files, const std::string& path);

} // namespace zelk
