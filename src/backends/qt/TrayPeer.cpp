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
                         if (reason == QSystemTrayIcon::DoubleClick) {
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
