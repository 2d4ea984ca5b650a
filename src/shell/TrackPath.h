#pragma once
#include <string>

namespace zelk {

// Everything up to and including the last "/" (empty without one).
std::string TrackFolder(const std::string& path);

} // namespace zelk
