/*
 * Builds the shape as a union of two crossing bars and four corner ellipses.
 */
#include "backends/qt/RoundedRegion.h"

#include <algorithm>

namespace zelk::qt {

QRegion roundedRegion(int width, int height, int corner) {
    if (width <= 0 || height <= 0) return {};
    corner = std::min({corner, width, height});
    if (corner <= 1) return QRegion(0, 0, width, height);
    // For 100 × 40 with corner 10, r is 5: bars of 90 × 40 and 100 × 30 leave four 5 × 5 gaps for
    // the ellipses.
    const int r = corner / 2;
    QRegion region(r, 0, width - 2 * r, height);
    region += QRegion(0, r, width, height - 2 * r);
    region += QRegion(0, 0, corner, corner, QRegion::Ellipse);
    region += QRegion(width - corner, 0, corner, corner, QRegion::Ellipse);
    region += QRegion(0, height - corner, corner, corner, QRegion::Ellipse);
    region += QRegion(width - corner, height - corner, corner, corner, QRegion::Ellipse);
    return region;
}

} // namespace zelk::qt
