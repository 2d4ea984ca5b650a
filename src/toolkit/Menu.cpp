/*
 * Builds the tree of menu items and tells the peers of its changes. An item's constructor links it
 * under its parent, and its setters store a value and then call changed(), which climbs the parent
 * links to the root. The popup menu holds that root and leaves the showing to PopupHook.
 */
#include "toolkit/Menu.h"

namespace zelk {

TMenuItem::TMenuItem(TComponent* owner, std::string name, TMenuItem* parentItem)
    : TComponent(owner, std::move(name)), parent_(parentItem) {
    if (parent_) parent_->items_.push_back(this);
}

void TMenuItem::changed(Prop p) {
    peer.notify(p);
    // A menu peer may watch only the root; tell the chain.
    for (TMenuItem* up = parent_; up; up = up->parent_)
        up->peer.notify(Prop::Items);
}

void TMenuItem::SetCaption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    changed(Prop::Text);
}

void TMenuItem::SetImageIndex(int v) {
    if (v == imageIndex_) return;
    imageIndex_ = v;
    changed(Prop::Picture);
}

void TMenuItem::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    changed(Prop::Enabled);
}

void TMenuItem::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed(Prop::Visible);
}

void TMenuItem::SetDefault(bool v) {
    default_ = v;
    changed(Prop::Style);
}

void TMenuItem::SetShortCut(std::string v) {
    shortcut_ = std::move(v);
    changed(Prop::Text);
}

// The name is copied to the base, not moved, because root_ is built from it afterwards.
TPopupMenu::TPopupMenu(TComponent* owner, std::string name)
    : TComponent(owner, name), root_(this, name + ".Items", nullptr) {}

TMenuItem& TPopupMenu::Add(std::string name, std::string caption, int imageIndex,
                           TMenuItem* parent) {
    TMenuItem& item = make<TMenuItem>(std::move(name), parent ? parent : &root_);
    // The item already hangs under its parent here, so the notices of these setters reach the
    // ancestors too.
    item.SetCaption(std::move(caption));
    item.SetImageIndex(imageIndex);
    return item;
}

void TPopupMenu::Popup(int x, int y) {
    if (PopupHook) PopupHook(x, y);
}

} // namespace zelk
