#pragma once
#include <QColor>

#include "toolkit/Types.h"

namespace zelk::qt {

// Colours of the toolkit are 0x00BBGGRR.
inline QColor toQColor(TColor c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
inline TColor fromQColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}
// clDefault and clNone leave the style's own colour.
inline bool isStyleColor(TColor c) {
    return c == clDefault || c == clNone;
}

} // namespace zelk::qt
