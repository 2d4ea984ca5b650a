#pragma once
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Component.h"
#include "toolkit/ControlVisitor.h"
#include "toolkit/Peer.h"
#include "toolkit/Types.h"

namespace zelk {

class TPopupMenu;
class TForm;

using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(TMouseButton, TShiftState, int x, int y)>;
using TKeyEvent = std::function<void(int& key, TShiftState)>;
// Files dropped from outside the program, by path.
using TDropFilesEvent = std::function<void(const std::vector<std::string>& paths)>;

struct TFontStyle {
    TColor color = clBlack;
    int height = -11; // negative: pixel height of the characters
    bool bold = false;
    std::string name = "MS Sans Serif";
    bool operator==(const TFontStyle&) const = default;
};

// A visual control: place, visibility, enabling, hint and the common events.
class TControl : public TComponent {
public:
    TControl(TComponent* owner, std::string name, TControl* parent);
    ~TControl() override;

    TControl* Parent() const { return parent_; }
    const std::vector<TControl*>& Children() const { return children_; }
    TForm* ParentForm();

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    // Screen position of the control's top-left corner (forms are frameless, so
    // a form's client area starts at its Left and Top).
    void ClientOrigin(int& x, int& y) const;

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string v);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    const TFontStyle& Font() const { return font_; }
    void SetFont(TFontStyle f);
    void SetFontColor(TColor c);
    TPopupMenu* PopupMenu() const { return popup_; }
    void SetPopupMenu(TPopupMenu* m) { popup_ = m; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // Input from the user, delivered by the peer (or a test). A disabled
    // control ignores it.
    virtual void UserClick();
    virtual void UserDblClick();
    virtual void UserMouseDown(TMouseButton b, TShiftState s, int x, int y);
    virtual void UserMouseUp(TMouseButton b, TShiftState s, int x, int y);
    // A key that the form's key preview let through, for the focused control.
    // Only a control that reads keys itself takes it; it returns false when a
    // handler swallowed the key.
    virtual bool ReadsKeys() const { return false; }
    virtual bool UserFocusKey(int /*key*/, TShiftState /*s*/, bool /*down*/) { return true; }

    // Calls the visitor's `visit` for this control's own kind.
    virtual void accept(ControlVisitor& v) { v.visit(*this); }

    PeerSlot peer;

protected:
    void notify(Prop p) const { peer.notify(p); }

private:
    TControl* parent_;
    std::vector<TControl*> children_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::string hint_;
    bool showHint_ = false;
    TCursor cursor_ = TCursor::Default;
    TColor color_ = clDefault;
    TFontStyle font_;
    TPopupMenu* popup_ = nullptr;
};

} // namespace zelk
