/*
 * Holds the state of the tray icon and passes its changes to a peer. The setters store a new value
 * first and notify afterwards, so a peer that reads back in changed() sees it; equal values send
 * nothing. Double clicks come in through UserDblClick().
 */
#pragma once
#include <functional>
#include <string>

#include "toolkit/Component.h"
#include "toolkit/Peer.h"

namespace zelk {

class TPopupMenu;

// The notification-area icon: its hint, its menu and its double click.
class TTrayIcon : public TComponent {
public:
    using TComponent::TComponent;
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string v) {
        if (v == hint_) return;
        hint_ = std::move(v);
        peer.notify(Prop::Hint);
    }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) {
        if (v == visible_) return;
        visible_ = v;
        peer.notify(Prop::Visible);
    }
    TPopupMenu* PopupMenu = nullptr;
    std::function<void()> OnDblClick;
    void UserDblClick() {
        if (OnDblClick) OnDblClick();
    }
    PeerSlot peer;

private:
    std::string hint_;
    bool visible_ = false;
};

} // namespace zelk
