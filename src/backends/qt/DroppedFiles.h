#pragma once
#include <string>
#include <vector>

class QMimeData;

namespace zelk::qt {

// The local files of a drop, by path; links to anything else are left out.
std::vector<std::string> droppedFiles(const QMimeData* mime);

} // namespace zelk::qt
