#include "backends/qt/MenuPeer.h"

#include <QKeySequence>

#include "backends/qt/Input.h"
#include "backends/qt/SkinPicture.h"
#include "toolkit/Application.h"
#include "toolkit/Menu.h"

namespace zelk::qt {
namespace {

constexpr int kIconSize = 16;

// A shortcut text Qt understands ("Ctrl+Q"), or an empty sequence.
QKeySequence shortcutOf(const TMenuItem& item) {
    if (item.ShortCut().empty()) return {};
    QKeySequence seq = QKeySequence::fromString(q(item.ShortCut()), QKeySequence::PortableText);
    // One key stroke is wanted: "Ctrl+K, Ctrl+C" counts as two and is refused, as is a key Qt does
    // not know.
    if (seq.count() != 1 || seq[0].key() == Qt::Key_unknown) return {};
    return seq;
}

} // namespace

MenuPeer::MenuPeer(TPopupMenu& menu, Application& app, QWidget* shortcutHost)
    : popup_(menu), app_(app), host_(shortcutHost) {
    menu.PopupHook = [this](int x, int y) { popup(x, y); };
    updateShortcuts();
}

MenuPeer::~MenuPeer() {
    // The actions belong to the host, which may outlive this peer, and their handlers use this.
    // Where the host went first, the QPointer is null and the delete does nothing.
    for (auto& a : shortcuts_)
        delete a.data();
}

void MenuPeer::changed(Prop) {
    updateShortcuts();
}

QMenu& MenuPeer::build() {
    // The menu that ran a command may still be on the stack: let Qt delete it.
    if (menu_) menu_.release()->deleteLater();
    menu_ = std::make_unique<QMenu>();
    fill(*menu_, popup_.Root());
    return *menu_;
}

void MenuPeer::fillMenu(QMenu& menu) {
    EmptyMenu(menu);
    fill(menu, popup_.Root());
}

void EmptyMenu(QMenu& menu) {
    // clear() deletes only the menu's own actions; a submenu is a child that
    // would outlive it. Qt deletes an action's item in the platform's menu (what
    // a tray host reads over D-Bus) only when the action is removed, not when
    // its menu is deleted, so each submenu is emptied first.
    const auto submenus = menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    menu.clear();
    for (QMenu* sub : submenus) {
        EmptyMenu(*sub);
        sub->deleteLater();
    }
}

void MenuPeer::popup(int x, int y) {
    build().popup(QPoint(x, y));
}

void MenuPeer::fill(QMenu& menu, const TMenuItem& parent) {
    const qreal dpr = menu.devicePixelRatioF();
    for (TMenuItem* item : parent.Items()) {
        if (!item->Visible()) continue;
        if (item->IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QString text = q(item->Caption());
        // Text after a tab appears in the menu's shortcut column; a caption that already has a tab
        // keeps its own.
        if (!item->ShortCut().empty() && !text.contains(QLatin1Char('\t')))
            text += QLatin1Char('\t') + q(item->ShortCut());
        const QPixmap icon = menuIcon(q(popup_.Images), item->ImageIndex(), kIconSize, dpr);
        QAction* action = nullptr;
        if (item->Count() > 0) {
            // An item with children opens its submenu and gets no click handler.
            QMenu* sub = menu.addMenu(text);
            fill(*sub, *item);
            action = sub->menuAction();
        } else {
            action = menu.addAction(text);
            QObject::connect(action, &QAction::triggered, &menu,
                             [this, item] { app_.Dispatch([item] { item->Click(); }); });
        }
        if (!icon.isNull()) action->setIcon(QIcon(icon));
        action->setEnabled(item->Enabled());
        if (item->Default()) {
            QFont f = action->font();
            f.setBold(true);
            action->setFont(f);
        }
    }
}

void MenuPeer::updateShortcuts() {
    for (auto& a : shortcuts_)
        delete a.data();
    shortcuts_.clear();
    if (host_) addShortcuts(popup_.Root());
}

// Visible() plays no part here, so an item left out of the menu keeps its shortcut.
void MenuPeer::addShortcuts(const TMenuItem& parent) {
    for (TMenuItem* item : parent.Items()) {
        addShortcuts(*item);
        const QKeySequence seq = shortcutOf(*item);
        if (seq.isEmpty()) continue;
        auto* action = new QAction(host_);
        action->setShortcut(seq);
        // Fires while the host's window is active, whichever of its widgets has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(item->Enabled());
        QObject::connect(action, &QAction::triggered, action,
                         [this, item] { app_.Dispatch([item] { item->Click(); }); });
        host_->addAction(action);
        shortcuts_.emplace_back(action);
    }
}

} // namespace zelk::qt
