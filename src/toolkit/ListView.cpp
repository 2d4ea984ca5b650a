#include "toolkit/ListView.h"
#include "toolkit/ErrorTexts.h"

#include <stdexcept>

namespace zelk {

TListItem& TListItems::Add(std::string caption) {
    auto item = std::make_unique<TListItem>();
    item->Caption = std::move(caption);
    item->index_ = Count();
    items_.push_back(std::move(item));
    note({TListChange::Kind::Inserted, Count() - 1, 1});
    view_.rowsChanged();
    return *items_.back();
}

std::size_t TListItems::checked(int i) const {
    if (i < 0 || i >= Count())
        throw std::out_of_range(std::string(error_texts::ListIndexOutOfBounds) + " (" +
                                std::to_string(i) + ")");
    return static_cast<std::size_t>(i);
}

void TListItems::Delete(int i) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(checked(i)));
    renumber();
    if (view_.index_ == i)
        view_.index_ = -1;
    else if (view_.index_ > i)
        --view_.index_;
    note({TListChange::Kind::Removed, i, 1});
    view_.notify(Prop::ItemIndex);
    view_.rowsChanged();
}

void TListItems::Clear() {
    const int old = Count();
    items_.clear();
    view_.index_ = -1;
    note({TListChange::Kind::Removed, 0, old});
    view_.notify(Prop::ItemIndex);
    view_.rowsChanged();
}

void TListItems::Changed() {
    note({TListChange::Kind::Changed, 0, Count()});
}

void TListItems::note(TListChange change) {
    if (updates_ == 0) {
        last_ = change;
        view_.itemsChanged();
        return;
    }
    // Appends right after one another stay one insert; anything else resets.
    const bool appends = change.kind == TListChange::Kind::Inserted &&
                         (!dirty_ || (pending_.kind == TListChange::Kind::Inserted &&
                                      pending_.first + pending_.count == change.first));
    // Appends at 10 and 11 become one insert at 10 with count 2. A deletion turns that into a
    // Reset, which later appends cannot change back.
    if (!appends)
        pending_ = {TListChange::Kind::Reset, 0, 0};
    else if (!dirty_)
        pending_ = change;
    else
        pending_.count += change.count;
    dirty_ = true;
}

void TListItems::BeginUpdate() {
    ++updates_;
}

void TListItems::EndUpdate() {
    // Only the outermost call announces, and only if something changed; a call without a matching
    // BeginUpdate is ignored.
    if (updates_ > 0 && --updates_ == 0 && dirty_) {
        dirty_ = false;
        last_ = pending_;
        // The final row count is known only now, so a Reset gets it here.
        if (last_.kind == TListChange::Kind::Reset) last_.count = Count();
        view_.itemsChanged();
    }
}

void TListItems::renumber() {
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->index_ = static_cast<int>(i);
}

TListView::TListView(TComponent* owner, std::string name, TControl* parent)
    : TControl(owner, std::move(name), parent) {}

void TListView::SetItemIndex(int v) {
    if (v < -1 || v >= Items.Count())
        throw std::out_of_range(std::string(error_texts::ListIndexOutOfBounds) + " (" +
                                std::to_string(v) + ")");
    if (v == index_) return;
    index_ = v;
    notify(Prop::ItemIndex);
    rowsChanged();
}

void TListView::SetColumnWidth(int w) {
    columnWidth_ = w;
    notify(Prop::Style);
}

int TListView::ItemAt(int x, int y) const {
    if (ItemAtHook) return ItemAtHook(x, y);
    // Integer division rounds towards zero, so a small negative y would otherwise hit row 0.
    if (x < 0 || y < 0) return -1;
    int row = y / kHeadlessRowHeight;
    return row < Items.Count() ? row : -1;
}

void TListView::UserMouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (!Enabled()) return;
    // A drag that may follow starts without the target of an earlier one.
    dropTarget_ = -1;
    if (b != TMouseButton::Middle) {
        // The selection changes before OnMouseDown runs, so the handler sees the clicked row. On
        // empty space a left click clears the selection while a right click keeps it.
        int hit = ItemAt(x, y);
        if (hit >= 0)
            SetItemIndex(hit);
        else if (b == TMouseButton::Left)
            SetItemIndex(-1);
    }
    if (OnMouseDown) OnMouseDown(b, s, x, y);
}

bool TListView::UserKeyDown(int key, TShiftState s) {
    if (!Enabled()) return false;
    if (OnKeyDown) OnKeyDown(key, s);
    return key != 0;
}

void TListView::UserKeyUp(int key, TShiftState s) {
    if (Enabled() && OnKeyUp) OnKeyUp(key, s);
}

bool TListView::UserFocusKey(int key, TShiftState s, bool down) {
    if (down) return UserKeyDown(key, s);
    UserKeyUp(key, s);
    return true;
}

void TListView::UserSelect(int index) {
    // The range check drops an index that does not fit the rows, for which SetItemIndex would
    // throw.
    if (Enabled() && index >= -1 && index < Items.Count()) SetItemIndex(index);
}

void TListView::UserDragMove(int x, int y) {
    int hit = ItemAt(x, y);
    // Outside the rows the last row hit remains the target.
    if (hit >= 0) dropTarget_ = hit;
}

void TListView::UserDrop(int x, int y) {
    if (!Enabled()) return;
    // The target is updated for the drop point before the handlers run. Without an OnDragOver that
    // accepts, the drop is refused.
    UserDragMove(x, y);
    bool accept = false;
    if (OnDragOver) OnDragOver(x, y, accept);
    if (accept && OnDragDrop) OnDragDrop(x, y);
}

void TListView::UserDropFiles(const std::vector<std::string>& paths) {
    if (Enabled() && OnDropFiles) OnDropFiles(paths);
}

void TListView::itemsChanged() {
    notify(Prop::Items);
}

void TListView::rowsChanged() {
    if (OnRowsChange) OnRowsChange();
}

} // namespace zelk
