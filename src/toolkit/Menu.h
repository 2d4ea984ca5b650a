#pragma once
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Component.h"
#include "toolkit/Peer.h"

namespace zelk {

// A menu item: caption ("-" makes a separator), image index, default flag,
// shortcut text, sub-items. Click() runs OnClick only while enabled.
class TMenuItem : public TComponent {
public:
    TMenuItem(TComponent* owner, std::string name, TMenuItem* parentItem);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    bool IsSeparator() const { return caption_ == "-"; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Default() const { return default_; }
    void SetDefault(bool v);
    const std::string& ShortCut() const { return shortcut_; }
    void SetShortCut(std::string v);

    TMenuItem* ParentItem() const { return parent_; }
    const std::vector<TMenuItem*>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }

    std::function<void()> OnClick;
    void Click() {
        if (enabled_ && OnClick) OnClick();
    }

    PeerSlot peer;

private:
    void changed(Prop p);
    TMenuItem* parent_;
    std::vector<TMenuItem*> items_;
    std::string caption_;
    int imageIndex_ = -1;
    bool enabled_ = true;
    bool visible_ = true;
    bool default_ = false;
    std::string shortcut_;
};

// A context menu; its root item holds the top-level items.
class TPopupMenu : public TComponent {
public:
    TPopupMenu(TComponent* owner, std::string name);
    TMenuItem& Root() { return root_; }
    const std::vector<TMenuItem*>& Items() const { return root_.Items(); }
    // Adds an item under parent (nullptr: top level), owned by this menu.
    TMenuItem& Add(std::string name, std::string caption, int imageIndex = -1,
                   TMenuItem* parent = nullptr);
    // Opens the menu at a screen point; the peer shows it.
    void Popup(int x, int y);
    std::function<void(int x, int y)> PopupHook;
    // Where the menu's pictures come from ("icons").
    std::string Images = "icons";

private:
    TMenuItem root_;
};

} // namespace zelk
