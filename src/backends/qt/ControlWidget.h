#pragma once
#include <QWidget>

#include "toolkit/Peer.h"

namespace zelk {
class TControl;
}

namespace zelk::qt {

class FormContext;

// Base of the widgets the backend paints itself. Presses go to the control as
// UserMouseDown (a right press then opens the context menu), a left release
// inside after a press as UserClick, a double click as a press and UserDblClick.
class ControlWidget : public QWidget {
public:
    ControlWidget(TControl& control, FormContext& ctx, QWidget* parent);

    // The control changed; the default repaints when the change shows.
    virtual void controlChanged(Prop what);
    // Whether a change of this kind can change what the widget draws.
    static bool changesLook(Prop what);

    TControl& control() const { return control_; }
    // Held down with the pointer still over it: the pressed look.
    bool showsPressed() const { return pressed_ && inside_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    // The pressed look changed.
    virtual void pressedChanged() {}

    FormContext& ctx_;

private:
    void press(QMouseEvent* e);
    void setPressed(bool p);
    TControl& control_;
    bool pressed_ = false;
    bool inside_ = false;
};

} // namespace zelk::qt
