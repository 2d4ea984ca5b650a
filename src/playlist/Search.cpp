#include "playlist/Unit2.h"

namespace zelk {

void TPlayList::SearchEditKeyUp(int key) {
    if (key != vk::Return) return;
    const std::string& text = SearchEdit.Text();
    const int count = ListView1.Items.Count();
    // The last caption holding the text, case counting; an empty text matches nothing.
    int last = -1;
    if (!text.empty())
        for (int i = 0; i < count; ++i)
            if (ListView1.Items[i].Caption.find(text) != std::string::npos) last = i;
    if (last >= 0) ListView1.SetItemIndex(last);
    // With no items the focus stays in the search box.
    if (count > 0) ListView1.SetFocus();
}

} // namespace zelk
