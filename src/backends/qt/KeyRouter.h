#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <optional>

#include "toolkit/Types.h"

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
    KeyRouter();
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
    struct PendingRelease {
        QPointer<QWidget> widget;
        TControl* control;
        int vk;
        TShiftState shift;
        unsigned long timestamp;
    };
    // Long enough for the press of a repeat to be read after its release.
    static constexpr int kRepeatWaitMs = 30;
    bool key(QWidget& widget, TControl& control, QEvent* event);
    bool deliver(TControl& control, int vk, TShiftState shift, bool down);
    void flushRelease();
    FormContext* ctx_ = nullptr;
    std::optional<PendingRelease> pending_;
    QSet<int> held_; // keys whose press these widgets took
    QTimer releaseTimer_;
    QHash<QObject*, Entry> widgets_;
};

} // namespace zelk::qt
