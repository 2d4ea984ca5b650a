#pragma once
#include <QEventLoop>
#include <QPointer>

#include "backends/qt/ControlWidget.h"

namespace zelk {
class TForm;
}

namespace zelk::qt {

class DragStart;

// The top-level window of a form: frameless or framed, on top or not, with a
// rounded shape, a taskbar entry only for the main window, the form's colour, its place (moves by
// the window system go back to the form) and its close box, wheel and keys.
class FormWidget : public ControlWidget {
public:
    FormWidget(TForm& form, FormContext& ctx);
    ~FormWidget() override;
    void controlChanged(Prop what) override;

    // Moves the window with the mouse until the button is let go, then returns.
    void startMove();
    bool moving() const { return moveLoop_ != nullptr; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void moveEvent(QMoveEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void hideEvent(QHideEvent*) override;
    void changeEvent(QEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void applyBounds();
    void applyVisible();
    void applyFlags();
    void applyMask();
    void showWindow();
    // A place wholly or mostly off every screen goes onto the nearest one.
    void fitToScreens();
    // Every window but the main one (and the one standing in for it) is
    // transient for it and has no taskbar entry of its own.
    bool secondary() const;
    void markSecondary();
    void reportPosition();
    void waitForSystemMove();
    void manualMove();
    bool takesDrop(const QDropEvent& e) const;
    TForm& form_;
    bool applying_ = false;
    // From a show until the window is on the screen.
    bool settling_ = false;
    int wheelRest_ = 0;
    // While the window follows the mouse by itself.
    QEventLoop* moveLoop_ = nullptr;
    // While a press on a strip waits to be a drag or a click.
    DragStart* dragStart_ = nullptr;
    QPoint moveOrigin_, moveStart_;
};

} // namespace zelk::qt
