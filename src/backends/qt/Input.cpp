/*
 * Translates Qt modifiers, buttons and hint text into the toolkit's terms and finds the menu a
 * right click opens.
 */
#include "backends/qt/Input.h"

#include "toolkit/Control.h"
#include "toolkit/Menu.h"

namespace zelk::qt {

TShiftState shiftState(Qt::KeyboardModifiers m) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    return s;
}

std::optional<TMouseButton> toolkitButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return TMouseButton::Left;
    case Qt::RightButton:
        return TMouseButton::Right;
    case Qt::MiddleButton:
        return TMouseButton::Middle;
    default:
        // Callers take the empty result as a button to ignore; ControlWidget accepts such an event
        // but sends nothing.
        return std::nullopt;
    }
}

TPopupMenu* contextMenuOf(TControl& control) {
    // Starts at the control itself, so its own menu wins over a parent's.
    for (TControl* c = &control; c; c = c->Parent())
        if (c->PopupMenu()) return c->PopupMenu();
    return nullptr;
}

bool openContextMenu(TControl& control, QPoint globalPos) {
    TPopupMenu* menu = contextMenuOf(control);
    if (!menu) return false;
    menu->Popup(globalPos.x(), globalPos.y());
    return true;
}

QString shortHint(const std::string& hint) {
    // "Open|Opens a file" gives "Open"; a hint without a bar comes back whole.
    return q(hint).section(QLatin1Char('|'), 0, 0);
}

} // namespace zelk::qt
