/*
 * Cuts a path after its last slash: "a/b.mp3" gives "a/", "b.mp3" nothing.
 */
#include "shell/TrackPath.h"

namespace zelk {

std::string TrackFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace zelk
