#pragma once
#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <string>

#include "toolkit/Types.h"

namespace zelk {
class TControl;
class TPopupMenu;
} // namespace zelk

namespace zelk::qt {

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
}

TShiftState shiftState(Qt::KeyboardModifiers m);
std::optional<TMouseButton> toolkitButton(Qt::MouseButton b);

// The context menu of a control: its own, else the nearest parent's.
TPopupMenu* contextMenuOf(TControl& control);
// Opens it at a screen point; false when the control and its parents have none.
bool openContextMenu(TControl& control, QPoint globalPos);

// The short part of a hint ("short|long").
QString shortHint(const std::string& hint);

} // namespace zelk::qt
