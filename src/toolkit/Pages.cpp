/*
 * Finds the pages among a control's children and switches the active one.
 */
#include "toolkit/Pages.h"

namespace zelk {

std::vector<TTabSheet*> TPageControl::Pages() const {
    std::vector<TTabSheet*> pages;
    for (auto* c : Children())
        if (auto* p = dynamic_cast<TTabSheet*>(c)) pages.push_back(p);
    return pages;
}

void TPageControl::SetActivePageIndex(int i) {
    int n = static_cast<int>(Pages().size());
    // An index outside the pages is ignored, so without pages active_ keeps its value.
    if (i < 0 || i >= n || i == active_) return;
    active_ = i;
    notify(Prop::ItemIndex);
}

} // namespace zelk
