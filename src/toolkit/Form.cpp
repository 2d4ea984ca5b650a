#include "toolkit/Form.h"

#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "toolkit/Application.h"

namespace zelk {

TForm::TForm(Application& app, std::string name)
    : TControl(nullptr, std::move(name), nullptr), app_(app) {
    // Calls the base version directly, so a new form starts hidden without entering the override's
    // OnHide branch.
    TControl::SetVisible(false);
}

TForm::~TForm() = default;

void TForm::SetCaption(std::string v) {
    caption_ = std::move(v);
    notify(Prop::Text);
}

void TForm::SetVisible(bool v) {
    if (v == Visible()) return;
    TControl::SetVisible(v);
    if (v) {
        if (OnShow) OnShow();
    } else {
        if (OnHide) OnHide();
    }
}

bool TForm::Showing() const {
    return Visible() && !app_.Minimized();
}

bool TForm::Iconified() const {
    if (!app_.MinimizedToTaskbar() || !Visible()) return false;
    const TForm* main = app_.MainForm();
    return this == main || (StandsInForMain && main && !main->Visible());
}

void TForm::UserMinimized() {
    app_.UserMinimize();
}

void TForm::UserRestored() {
    app_.UserRestore();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(canClose);
    return canClose;
}

void TForm::Close() {
    if (!CloseQuery()) return;
    // Hide is the default that an OnClose handler may replace. None keeps the window open, even
    // the main one; Free only hides, as forms live to the end.
    TCloseAction action = TCloseAction::Hide;
    if (OnClose) OnClose(action);
    if (action == TCloseAction::None) return;
    if (app_.MainForm() == this)
        app_.Terminate();
    else if (action == TCloseAction::Hide || action == TCloseAction::Free)
        Hide();
}

void TForm::SetFormStyle(TFormStyle s) {
    if (s == style_) return;
    style_ = s;
    notify(Prop::Style);
}

void TForm::SetFrameless(bool v) {
    if (v == frameless_) return;
    frameless_ = v;
    notify(Prop::Style);
}

void TForm::SetRoundRegion(int cornerEllipse) {
    if (cornerEllipse == regionCorner_) return;
    regionCorner_ = cornerEllipse;
    notify(Prop::Region);
}

void TForm::BringToFront() {
    app_.Platform().renderer.bringToFront(*this);
}

int TForm::UserKeyDown(int key, TShiftState s) {
    if (KeyPreview && OnKeyDown) OnKeyDown(key, s);
    return key;
}

int TForm::UserKeyUp(int key, TShiftState s) {
    if (KeyPreview && OnKeyUp) OnKeyUp(key, s);
    return key;
}

void TForm::UserWheel(bool down, TShiftState s) {
    bool handled = false;
    auto& handler = down ? OnMouseWheelDown : OnMouseWheelUp;
    if (handler) handler(s, handled);
}

void TForm::UserDropFiles(const std::vector<std::string>& paths) {
    // A disabled form ignores the drop, and the handler is never called with an empty list.
    if (Enabled() && OnDropFiles && !paths.empty()) OnDropFiles(paths);
}

void TForm::UserMoved(int left, int top) {
    SetBounds(left, top, Width(), Height());
}

} // namespace zelk
