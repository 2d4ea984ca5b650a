#pragma once
#include "toolkit/StdControls.h"

namespace zelk {

// One page of a page control; its caption is the tab's text.
class TTabSheet : public TLabel {
public:
    using TLabel::TLabel;
    void accept(ControlVisitor& v) override { v.visit(*this); }
};

// Tabbed pages; the children that are TTabSheets are the pages, in order.
class TPageControl : public TControl {
public:
    using TControl::TControl;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    std::vector<TTabSheet*> Pages() const;
    int ActivePageIndex() const { return active_; }
    void SetActivePageIndex(int i);
    TNotifyEvent OnChange;
    void UserSelect(int i) {
        if (!Enabled()) return;
        SetActivePageIndex(i);
        if (OnChange) OnChange();
    }

private:
    int active_ = 0;
};

} // namespace zelk
