#include "backends/qt/KeyRouter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

#include "backends/qt/FormContext.h"
#include "backends/qt/Input.h"
#include "backends/qt/VirtualKeys.h"
#include "toolkit/Control.h"

namespace zelk::qt {

KeyRouter::KeyRouter() {
    releaseTimer_.setSingleShot(true);
    connect(&releaseTimer_, &QTimer::timeout, this, [this] { flushRelease(); });
}

void KeyRouter::add(QWidget& widget, TControl& control, bool ownContextMenu) {
    QList<QWidget*> all = widget.findChildren<QWidget*>();
    all.prepend(&widget);
    for (QWidget* w : all) {
        if (widgets_.contains(w)) continue;
        widgets_.insert(w, Entry{&control, ownContextMenu});
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, this, [this](QObject* o) { widgets_.remove(o); });
    }
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ContextMenu)
        return false;
    auto it = widgets_.constFind(watched);
    if (it == widgets_.constEnd() || !ctx_ || !ctx_->alive) return false;
    auto* widget = static_cast<QWidget*>(watched);
    TControl& control = *it->control;

    if (type == QEvent::ContextMenu) {
        // Skinned widgets open their menu on the press itself.
        if (it->ownContextMenu) return true;
        if (!contextMenuOf(control)) return false;
        QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
        ctx_->dispatch([&] { openContextMenu(control, at); });
        return true;
    }
    return key(*widget, control, event);
}

bool KeyRouter::key(QWidget& widget, TControl& control, QEvent* event) {
    // Qt hands a key a widget ignores on to its parent: only the first of our
    // widgets to see it acts on it.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != &widget && widgets_.contains(focus) && widget.isAncestorOf(focus))
        return false;

    auto* e = static_cast<QKeyEvent*>(event);
    const int vk = virtualKeyFromQt(e->key(), e->modifiers(), e->nativeScanCode());
    if (vk == 0) return false;
    const TShiftState shift = shiftState(e->modifiers());
    const bool down = event->type() == QEvent::KeyPress;

    // A held key repeats its key down only: a release would run the key-up
    // bindings once per repeat. The server sends each repeat as a release and
    // a press with the same time, and Qt tells them apart only when the press
    // is already read, so a release waits a moment for its press.
    if (!down) {
        if (e->isAutoRepeat()) return false;
        // The same release on its way up to a parent widget. Its key and time say
        // so, not its address: Qt builds every key event in the same place, so the
        // key's release after a modifier's has the address of the one waiting.
        if (pending_ && pending_->vk == vk && pending_->timestamp == e->timestamp()) return false;
        // The press went elsewhere: Esc that closed a menu or another window
        // ends here, and must not run this window's key-up bindings.
        if (!held_.remove(vk)) return false;
        flushRelease();
        pending_ = PendingRelease{&widget, &control, vk, shift, e->timestamp()};
        releaseTimer_.start(kRepeatWaitMs);
        return false;
    }
    held_.insert(vk);
    if (pending_) {
        const bool repeat = pending_->vk == vk && pending_->timestamp == e->timestamp();
        if (repeat) {
            pending_.reset();
            releaseTimer_.stop();
        } else {
            flushRelease();
        }
    }
    return deliver(control, vk, shift, true);
}

void KeyRouter::flushRelease() {
    releaseTimer_.stop();
    if (!pending_) return;
    const PendingRelease r = *pending_;
    pending_.reset();
    // The widget may have gone while the release waited.
    if (r.widget && widgets_.contains(r.widget.data())) deliver(*r.control, r.vk, r.shift, false);
}

bool KeyRouter::deliver(TControl& control, int vk, TShiftState shift, bool down) {
    if (!ctx_ || !ctx_->alive) return false;
    TForm& form = ctx_->form;

    // A handler that fails ends the key's way, as a swallowed key.
    int remaining = 0;
    ctx_->dispatch(
        [&] { remaining = down ? form.UserKeyDown(vk, shift) : form.UserKeyUp(vk, shift); });
    if (remaining == 0) return true;

    if (!control.ReadsKeys()) return false;
    bool pass = false;
    ctx_->dispatch([&] { pass = control.UserFocusKey(remaining, shift, down); });
    return !pass;
}

} // namespace zelk::qt
