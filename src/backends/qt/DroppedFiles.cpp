/*
 * Reads the URLs of a drop in their given order and returns an empty list for null or URL-less
 * data.
 */
#include "backends/qt/DroppedFiles.h"

#include <QMimeData>
#include <QUrl>

namespace zelk::qt {

std::vector<std::string> droppedFiles(const QMimeData* mime) {
    std::vector<std::string> paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

} // namespace zelk::qt
