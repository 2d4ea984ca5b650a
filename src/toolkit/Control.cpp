/*
 * Keeps the state that visual controls share and reports changes to the peer. A setter returns
 * early when nothing changes; otherwise it stores the value before it notifies, so whoever reacts
 * reads the new state. Parent links form a tree apart from ownership, and the constructor and
 * destructor keep both ends in step. The User methods carry input the other way, to the handlers,
 * and drop it while the control is disabled.
 */
#include "toolkit/Control.h"

#include <algorithm>

#include "toolkit/Form.h"

namespace zelk {

TControl::TControl(TComponent* owner, std::string name, TControl* parent)
    : TComponent(owner, std::move(name)), parent_(parent) {
    if (parent_) {
        parent_->children_.push_back(this);
        // Copied once: a later SetFont on the parent changes only the parent's own font.
        font_ = parent_->font_;
    }
}

TControl::~TControl() {
    peer.set(nullptr);
    // The children are released later, by the component base, after this
    // control's own members: they must not reach back into it.
    for (TControl* child : children_)
        child->parent_ = nullptr;
    // Null when the parent died first and cleared the link, so a freed list is never touched.
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TForm* TControl::ParentForm() {
    TControl* c = this;
    while (c->parent_)
        c = c->parent_;
    // Gives the control itself when it is a root form, and null when the topmost ancestor is not a
    // form.
    return dynamic_cast<TForm*>(c);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify(Prop::Bounds);
}

void TControl::ClientOrigin(int& x, int& y) const {
    x = 0;
    y = 0;
    // Offsets add up to the root: a button at 5,5 in a panel at 10,20 on a form at 100,50 gives
    // 115,75.
    for (const TControl* c = this; c; c = c->parent_) {
        x += c->left_;
        y += c->top_;
    }
}

void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    notify(Prop::Visible);
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    notify(Prop::Enabled);
}

void TControl::SetHint(std::string v) {
    if (v == hint_) return;
    hint_ = std::move(v);
    notify(Prop::Hint);
}

void TControl::SetShowHint(bool v) {
    if (v == showHint_) return;
    showHint_ = v;
    notify(Prop::Hint);
}

void TControl::SetCursor(TCursor c) {
    if (c == cursor_) return;
    cursor_ = c;
    notify(Prop::Cursor);
}

void TControl::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    notify(Prop::Color);
}

void TControl::SetFont(TFontStyle f) {
    if (f == font_) return;
    font_ = std::move(f);
    notify(Prop::Font);
}

void TControl::SetFontColor(TColor c) {
    if (c == font_.color) return;
    font_.color = c;
    notify(Prop::Font);
}

void TControl::UserClick() {
    if (enabled_ && OnClick) OnClick();
}

void TControl::UserDblClick() {
    if (enabled_ && OnDblClick) OnDblClick();
}

void TControl::UserMouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (enabled_ && OnMouseDown) OnMouseDown(b, s, x, y);
}

void TControl::UserMouseUp(TMouseButton b, TShiftState s, int x, int y) {
    if (enabled_ && OnMouseUp) OnMouseUp(b, s, x, y);
}

} // namespace zelk
