#pragma once
#include <QColor>
#include <QPalette>
#include <QString>

namespace zelk::qt {

// The player's look: dark brown and charcoal surfaces with golden text and accents.
namespace style {
inline const QColor kWindow{0x2B, 0x25, 0x21};
inline const QColor kSurface{0x3A, 0x31, 0x2A};
inline const QColor kText{0xE6, 0xC5, 0x6E};
inline const QColor kAccent{0xD4, 0xA8, 0x3A};
inline const QColor kFrame{0x8C, 0x6A, 0x24};
inline const QColor kDimText{0x8A, 0x7A, 0x5A};
} // namespace style

// The style sheet of the standard widgets, menus and hints.
QString styleSheet();
// The colours of everything the style sheet leaves to the style (arrows, dialogs).
QPalette palette();

} // namespace zelk::qt
