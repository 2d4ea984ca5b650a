#pragma once
#include <QRegion>

namespace zelk::qt {

// The rounded rectangle from (0, 0) to (width, height) whose corners are
// ellipses of corner × corner pixels; the plain rectangle for corner <= 1.
QRegion roundedRegion(int width, int height, int corner);

} // namespace zelk::qt
