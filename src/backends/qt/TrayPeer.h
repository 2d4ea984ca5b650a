#pragma once
#include <QSystemTrayIcon>

#include <memory>

#include "toolkit/Peer.h"

namespace zelk {
class Application;
class TTrayIcon;
} // namespace zelk

namespace zelk::qt {

// The notification-area icon: hint, visibility, its menu on a right click and
// the double click.
class TrayPeer : public Peer {
public:
    TrayPeer(TTrayIcon& tray, Application& app);
    void changed(Prop what) override;

private:
    TTrayIcon& tray_;
    Application& app_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace zelk::qt
