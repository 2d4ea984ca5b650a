#pragma once
#include <QAction>
#include <QMenu>
#include <QPointer>

#include <memory>
#include <vector>

#include "toolkit/Peer.h"

namespace zelk {
class Application;
class TMenuItem;
class TPopupMenu;
} // namespace zelk

namespace zelk::qt {

// The peer of a context menu, on its root item: builds a QMenu from the item
// tree each time the menu opens, and keeps the items' shortcuts active on the
// window that owns the menu.
class MenuPeer : public Peer {
public:
    MenuPeer(TPopupMenu& menu, Application& app, QWidget* shortcutHost);
    ~MenuPeer() override;
    MenuPeer(const MenuPeer&) = delete;
    MenuPeer& operator=(const MenuPeer&) = delete;

    // Some item below the root changed.
    void changed(Prop what) override;
    void popup(int x, int y);
    // The menu last opened, if any.
    QMenu* menu() const { return menu_.get(); }
    // Builds the menu without showing it.
    QMenu& build();
    // Fills a menu kept elsewhere (the tray's exported one) with the items as they are now.
    void fillMenu(QMenu& menu);

private:
    void fill(QMenu& menu, const TMenuItem& parent);
    void updateShortcuts();
    void addShortcuts(const TMenuItem& parent);
    TPopupMenu& popup_;
    Application& app_;
    QPointer<QWidget> host_;
    std::unique_ptr<QMenu> menu_;
    std::vector<QPointer<QAction>> shortcuts_;
};

// Removes every item of a menu and of its submenus, which go too.
void EmptyMenu(QMenu& menu);

} // namespace zelk::qt
