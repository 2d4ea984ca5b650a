#include "backends/qt/TrayPeer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QTimer>

#include "backends/qt/Input.h"
#include "backends/qt/MenuPeer.h"
#include "toolkit/Application.h"
#include "toolkit/Menu.h"
#include "toolkit/TrayIcon.h"

namespace zelk::qt {
namespace {

constexpr int kExportDelayMs = 500;

// Qt's docked (XEmbed) icon opens its menu on the right button's press; the
// player's opens on the release. Qt's icon widget is recognised by its class.
bool isDockedIcon(QObject* o) {
    return o->isWidgetType() && qstrcmp(o->metaObject()->className(), "QSystemTrayIconSys") == 0;
}

// Drawn at build time in the sizes trays ask for.
QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/app-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

class TrayPeer::RightRelease : public QObject {
public:
    explicit RightRelease(std::function<void(QPoint)> open) : open_(std::move(open)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton || !isDockedIcon(watched))
            return false;
        if (type == QEvent::MouseButtonRelease)
            open_(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }

private:
    std::function<void(QPoint)> open_;
};

TrayPeer::TrayPeer(TTrayIcon& tray, Application& app)
    : tray_(tray), app_(app), icon_(std::make_unique<QSystemTrayIcon>()),
      rightRelease_(std::make_unique<RightRelease>([this](QPoint at) { openMenu(at); })) {
    icon_->setIcon(appIcon());
    QCoreApplication::instance()->installEventFilter(rightRelease_.get());
    // Hosts that draw a StatusNotifierItem's menu themselves read it over
    // D-Bus; it is filled again each time one of them is about to show it.
    if (auto* menuPeer = tray_.PopupMenu
                             ? dynamic_cast<MenuPeer*>(tray_.PopupMenu->Root().peer.get())
                             : nullptr) {
        exported_ = std::make_unique<QMenu>();
        auto fill = [this, menuPeer] { menuPeer->fillMenu(*exported_); };
        QObject::connect(exported_.get(), &QMenu::aboutToShow, exported_.get(), fill);
        // Its pictures take a few milliseconds: not before the windows are up.
        // A host that asked already has it: filled again, its items would get
        // new ids and a click the host sends with the ids it read would be lost.
        QTimer::singleShot(kExportDelayMs, exported_.get(), [this, fill] {
            if (exported_->isEmpty()) fill();
        });
        icon_->setContextMenu(exported_.get());
    }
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
                         } else if (reason == QSystemTrayIcon::Context) {
                             // The host's own right click (a docked icon's
                             // press never gets here).
                             openMenu(QCursor::pos());
                         }
                     });
    changed(Prop::Hint);
    changed(Prop::Visible);
}

TrayPeer::~TrayPeer() {
    if (exported_) EmptyMenu(*exported_);
}

void TrayPeer::openMenu(QPoint at) {
    if (tray_.PopupMenu) app_.Dispatch([&] { tray_.PopupMenu->Popup(at.x(), at.y()); });
}

void TrayPeer::changed(Prop what) {
    if (what == Prop::Hint)
        icon_->setToolTip(q(tray_.Hint()));
    else if (what == Prop::Visible)
        icon_->setVisible(tray_.Visible());
}

} // namespace zelk::qt
