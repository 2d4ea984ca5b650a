#include "backends/qt/TrayPeer.h"

#include <QCursor>
#include <QIcon>

#include "backends/qt/Input.h"
#include "toolkit/Application.h"
#include "toolkit/Menu.h"
#include "toolkit/TrayIcon.h"

namespace zelk::qt {

TrayPeer::TrayPeer(TTrayIcon& tray, Application& app)
    : tray_(tray), app_(app), icon_(std::make_unique<QSystemTrayIcon>()) {
    icon_->setIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    // The menu is built when asked for, as the windows' menus are.
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // A StatusNotifierItem host knows no double click: its
                         // Activate (a click) stands for it. Such an icon has no
                         // place of its own on the screen; a docked one does, and
                         // reports a click before each double click.
                         const bool notifierItem = icon_->geometry().isEmpty();
                         if (reason == QSystemTrayIcon::DoubleClick ||
                             (reason == QSystemTrayIcon::Trigger && notifierItem)) {
                             app_.Dispatch([this] { tray_.UserDblClick(); });
                         } else if (reason == QSystemTrayIcon::Context && tray_.PopupMenu) {
                             const QPoint at = QCursor::pos();
                             app_.Dispatch([&] { tray_.PopupMenu->Popup(at.x(), at.y()); });
                         }
                     });
    changed(Prop::Hint);
    changed(Prop::Visible);
}

void TrayPeer::changed(Prop what) {
    if (what == Prop::Hint)
        icon_->setToolTip(q(tray_.Hint()));
    else if (what == Prop::Visible)
        icon_->setVisible(tray_.Visible());
}

} // namespace zelk::qt
