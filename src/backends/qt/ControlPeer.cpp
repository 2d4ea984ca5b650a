#include "backends/qt/ControlPeer.h"

#include <QFont>

#include "backends/qt/FormContext.h"
#include "backends/qt/Input.h"
#include "backends/qt/TextFont.h"
#include "toolkit/Control.h"

namespace zelk::qt {

ControlPeer::ControlPeer(TControl& control, FormContext& ctx, QWidget* widget)
    : control_(control), ctx_(ctx), widget_(widget) {}

ControlPeer::~ControlPeer() {
    // The control is being destroyed: nothing the widget says may reach it.
    if (widget_) {
        // blockSignals covers a single object, so each descendant is silenced too before the
        // delete.
        widget_->blockSignals(true);
        for (QObject* o : widget_->findChildren<QObject*>())
            o->blockSignals(true);
        delete widget_.data();
    }
}

void ControlPeer::changed(Prop what) {
    if (!widget_) return;
    QWidget& w = *widget_;
    switch (what) {
    case Prop::Bounds:
        if (!placesItself())
            w.setGeometry(control_.Left(), control_.Top(), control_.Width(), control_.Height());
        break;
    case Prop::Visible:
        if (!placesItself()) w.setVisible(control_.Visible());
        break;
    case Prop::Enabled:
        w.setEnabled(control_.Enabled());
        break;
    case Prop::Hint:
        w.setToolTip(control_.ShowHint() ? shortHint(control_.Hint()) : QString());
        break;
    case Prop::Cursor:
        if (control_.Cursor() == TCursor::HandPoint)
            w.setCursor(Qt::PointingHandCursor);
        else
            w.unsetCursor();
        break;
    case Prop::Font:
        w.setFont(toQFont(control_.Font(), w.font(), ctx_.fonts));
        break;
    default:
        break;
    }
    // Runs after the shared part, also for the properties handled above, so a subclass can adjust
    // what was just set.
    apply(what);
}

void ControlPeer::applyAll() {
    // Rows before the style that fits a column to them; ranges before values.
    // The font before the bounds: what measures its text as it is placed (the
    // marquee) would otherwise load the default font's glyphs, used nowhere.
    for (Prop p : {Prop::Font, Prop::Bounds, Prop::Enabled, Prop::Hint, Prop::Cursor, Prop::Color,
                   Prop::Text, Prop::Items, Prop::Style, Prop::ItemIndex, Prop::Value,
                   Prop::Checked, Prop::Picture, Prop::Region, Prop::Visible})
        changed(p);
}

} // namespace zelk::qt
