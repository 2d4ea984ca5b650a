#pragma once
#include <QMenu>
#include <QPoint>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

#include "toolkit/Peer.h"

namespace zelk {
class Application;
class TTrayIcon;
} // namespace zelk

namespace zelk::qt {

// The notification-area icon: hint, visibility, its menu when the right
// button is released over it, and the double click.
class TrayPeer : public Peer {
public:
    TrayPeer(TTrayIcon& tray, Application& app);
    ~TrayPeer() override;
    void changed(Prop what) override;

private:
    class RightRelease;
    void openMenu(QPoint at);
    TTrayIcon& tray_;
    Application& app_;
    std::unique_ptr<QMenu> exported_; // the menu as a StatusNotifierItem offers it
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<RightRelease> rightRelease_; // removes itself from the application when gone
};

} // namespace zelk::qt
