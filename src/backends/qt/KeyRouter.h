#pragma once
#include <QHash>
#include <QObject>

namespace zelk {
class TControl;
}

namespace zelk::qt {

class FormContext;

// Takes the key presses of one form's widgets to the toolkit: the form first
// (key preview), then the focused control's own handler. A key either of them
// swallows never reaches the Qt widget. Also opens context menus of standard
// widgets.
class KeyRouter : public QObject {
    Q_OBJECT
public:
    void setContext(FormContext& ctx) { ctx_ = &ctx; }
    // The widget and everything inside it stand for the control. Skinned
    // widgets that open their own menus say so.
    void add(QWidget& widget, TControl& control, bool ownContextMenu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        TControl* control;
        bool ownContextMenu;
    };
    bool key(QWidget& widget, TControl& control, QEvent* event);
    FormContext* ctx_ = nullptr;
    QHash<QObject*, Entry> widgets_;
};

} // namespace zelk::qt
