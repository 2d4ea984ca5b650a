/*
 * Turns Qt mouse events into toolkit calls and tracks the pressed look in pressed_ and inside_.
 * Single and double clicks both pass through press(), which records the press point in the shared
 * context before any handler runs; the release then decides whether there was a click. Every call
 * to the control goes through ctx_.dispatch, which drops it once the form is torn down.
 */
#include "backends/qt/ControlWidget.h"

#include <QMouseEvent>

#include "backends/qt/FormContext.h"
#include "backends/qt/Input.h"
#include "toolkit/Control.h"

namespace zelk::qt {

ControlWidget::ControlWidget(TControl& control, FormContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), control_(control) {}

void ControlWidget::controlChanged(Prop what) {
    if (changesLook(what)) update();
}

bool ControlWidget::changesLook(Prop what) {
    // Hints, cursors, visibility and focus are the window system's to show.
    switch (what) {
    case Prop::Hint:
    case Prop::Cursor:
    case Prop::Visible:
    case Prop::Focus:
        return false;
    default:
        return true;
    }
}

void ControlWidget::press(QMouseEvent* e) {
    e->accept();
    auto button = toolkitButton(e->button());
    if (!button) return;
    const QPoint at = e->position().toPoint();
    const QPoint global = e->globalPosition().toPoint();
    ctx_.lastPressGlobal = global;
    ctx_.hasLastPress = true;
    if (*button == TMouseButton::Left) setPressed(true);
    // Sampled before the handler runs: FormWidget::startMove() raises the count, so a difference
    // afterwards means this press began a window move.
    const int moves = ctx_.moveLoops;
    const TShiftState shift = shiftState(e->modifiers());
    ctx_.dispatch([&] { control_.UserMouseDown(*button, shift, at.x(), at.y()); });
    if (ctx_.moveLoops != moves) {
        // The press moved the window; the button went up during the move.
        setPressed(false);
        return;
    }
    if (*button == TMouseButton::Right) ctx_.dispatch([&] { openContextMenu(control_, global); });
}

void ControlWidget::mousePressEvent(QMouseEvent* e) {
    press(e);
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    press(e);
    // The press above set pressed_ again, so the second release inside still sends its own
    // UserClick after this.
    if (e->button() == Qt::LeftButton) ctx_.dispatch([&] { control_.UserDblClick(); });
}

void ControlWidget::mouseMoveEvent(QMouseEvent* e) {
    // Only a left press sets pressed_, so dragging with another button never changes the look.
    if (!pressed_) return;
    const bool inside = rect().contains(e->position().toPoint());
    if (inside != inside_) {
        inside_ = inside;
        pressedChanged();
    }
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    auto button = toolkitButton(e->button());
    if (!button) return;
    const QPoint at = e->position().toPoint();
    // Worked out before setPressed(false) clears pressed_, which would otherwise lose every click.
    const bool click = *button == TMouseButton::Left && pressed_ && rect().contains(at);
    if (*button == TMouseButton::Left) setPressed(false);
    const TShiftState shift = shiftState(e->modifiers());
    ctx_.dispatch([&] { control_.UserMouseUp(*button, shift, at.x(), at.y()); });
    if (click) ctx_.dispatch([&] { control_.UserClick(); });
}

void ControlWidget::setPressed(bool p) {
    // Both flags are compared because mouseMoveEvent can leave pressed_ true with inside_ false.
    if (p == pressed_ && p == inside_) return;
    pressed_ = p;
    inside_ = p;
    pressedChanged();
}

} // namespace zelk::qt
