#include "playlist/Unit2.h"

namespace zelk {

void TPlayList::SwapLVItems(int a, int b) {
    auto& items = ListView1.Items;
    items.BeginUpdate();
    // Through a temporary last item; the selection stays at position a.
    TListItem& t = items.Add("");
    auto copy = [](TListItem& to, const TListItem& from) {
        to.Caption = from.Caption;
        to.SubItems = from.SubItems;
    };
    copy(t, items[a]);
    copy(items[a], items[b]);
    copy(items[b], t);
    items.Delete(items.Count() - 1);
    items.Changed();
    items.EndUpdate();
}

void TPlayList::ListView1DragDrop() {
    const int a = DragItemIndex;
    const int b = ListView1.DropTarget();
    const int count = ListView1.Items.Count();
    // A drag that began off the items, or a target that has gone, moves nothing.
    if (a < 0 || a >= count || b < 0 || b >= count) return;
    SwapLVItems(a, b);
}

} // namespace zelk
