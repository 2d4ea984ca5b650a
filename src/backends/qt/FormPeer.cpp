#include "backends/qt/FormPeer.h"

#include "backends/qt/Input.h"
#include "backends/qt/QtDesktop.h"
#include "backends/qt/TextFont.h"

namespace zelk::qt {

FormPeer::FormPeer(TForm& form, QtDesktop* desktop, FontFamilies& fonts)
    : form_(form), ctx_(std::make_unique<FormContext>(form, keys_, fonts)),
      widget_(std::make_unique<FormWidget>(form, *ctx_)) {
    keys_.setContext(*ctx_);
    keys_.add(*widget_, form, true);
    // The desktop's taskbar state is that of the windows with an entry.
    const TForm* main = form.App().MainForm();
    if (desktop && (!main || main == &form || form.StandsInForMain)) desktop->manage(*widget_);
    FormWidget* w = widget_.get();
    form.StartMoveHook = [w] { w->startMove(); };
}

FormPeer::~FormPeer() {
    // Runs while the form is being destroyed: the widgets go first and may
    // no longer reach it.
    ctx_->alive = false;
    // Widgets speak while they are torn down (a tab widget losing its pages):
    // nothing of that may reach the half-destroyed peers.
    widget_->blockSignals(true);
    for (QObject* o : widget_->findChildren<QObject*>())
        o->blockSignals(true);
    widget_.reset();
}

bool FormPeer::ensureBuilt() {
    if (!build_) return false;
    const std::function<void()> build = std::move(build_);
    build_ = nullptr;
    build();
    return true;
}

void FormPeer::changed(Prop what) {
    FormWidget& w = *widget_;
    if (what == Prop::Visible && form_.Visible()) ensureBuilt();
    switch (what) {
    case Prop::Enabled:
        w.setEnabled(form_.Enabled());
        break;
    case Prop::Hint:
        w.setToolTip(form_.ShowHint() ? shortHint(form_.Hint()) : QString());
        break;
    case Prop::Cursor:
        if (form_.Cursor() == TCursor::HandPoint)
            w.setCursor(Qt::PointingHandCursor);
        else
            w.unsetCursor();
        break;
    case Prop::Font:
        w.setFont(toQFont(form_.Font(), w.font(), ctx_->fonts));
        break;
    default:
        break;
    }
    w.controlChanged(what);
}

void FormPeer::applyAll() {
    for (Prop p : {Prop::Style, Prop::Bounds, Prop::Region, Prop::Text, Prop::Color, Prop::Font,
                   Prop::Enabled, Prop::Hint, Prop::Cursor, Prop::Visible})
        changed(p);
}

} // namespace zelk::qt
