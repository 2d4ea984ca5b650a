/*
 * Holds the state changes of the check box, radio group, drop-downs and gauge. A setter usually
 * limits the value, returns if nothing changes, stores it, calls notify and only then runs a
 * handler, which therefore reads the new state. Check box, radio group and gauge run handlers for
 * changes made in code too; the drop-downs do so only from UserSelect.
 */
#include "toolkit/Choices.h"

#include <algorithm>

namespace zelk {

void TCheckBox::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    notify(Prop::Checked);
    if (OnClick) OnClick();
}

void TRadioGroup::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    notify(Prop::Items);
    // The old index is clamped to the new list: index 4 with three items left becomes 2, with none
    // left -1, and OnClick runs.
    if (index_ >= static_cast<int>(items_.size())) SetItemIndex(index_);
}

void TRadioGroup::SetItemIndex(int v) {
    v = std::clamp(v, -1, static_cast<int>(items_.size()) - 1);
    if (v == index_) return;
    index_ = v;
    notify(Prop::ItemIndex);
    if (OnClick) OnClick();
}

void TComboBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // Reset before the notification, so whoever reacts to the new items never reads an index past
    // their end.
    if (index_ >= static_cast<int>(items_.size())) index_ = -1;
    notify(Prop::Items);
}

void TComboBox::SetItemIndex(int v) {
    // Out of range means no selection here, not the nearest item as in the radio group.
    if (v < -1 || v >= static_cast<int>(items_.size())) v = -1;
    if (v == index_) return;
    index_ = v;
    notify(Prop::ItemIndex);
}

std::string TComboBox::Text() const {
    return index_ >= 0 ? items_[static_cast<size_t>(index_)] : std::string();
}

void TComboBox::UserSelect(int v) {
    if (!Enabled()) return;
    SetItemIndex(v);
    // Runs even when the user picks the row already selected.
    if (OnChange) OnChange();
}

void TColorComboBox::SetEntries(std::vector<TColorEntry> entries) {
    entries_ = std::move(entries);
    if (index_ >= static_cast<int>(entries_.size())) index_ = -1;
    notify(Prop::Items);
}

void TColorComboBox::SetItemIndex(int v) {
    if (v < -1 || v >= static_cast<int>(entries_.size())) v = -1;
    if (v == index_) return;
    index_ = v;
    notify(Prop::ItemIndex);
}

TColor TColorComboBox::SelectedColor() const {
    if (index_ < 0) return clBlack;
    if (index_ == customIndex_) return custom_;
    return entries_[static_cast<size_t>(index_)].color;
}

void TColorComboBox::SetSelectedColor(TColor c) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (static_cast<int>(i) != customIndex_ && entries_[i].color == c) {
            SetItemIndex(static_cast<int>(i));
            return;
        }
    // Without a custom entry an unlisted colour leaves the selection as it was.
    if (customIndex_ >= 0) {
        custom_ = c;
        index_ = -2; // force a notification even when the custom entry was selected
        SetItemIndex(customIndex_);
    }
}

void TColorComboBox::UserSelect(int v) {
    if (!Enabled()) return;
    if (v >= 0 && v == customIndex_) {
        TColor chosen = custom_;
        // On a cancel the earlier selection and custom colour both stay, and OnChange does not
        // run.
        if (!OnCustom || !OnCustom(chosen)) return;
        custom_ = chosen;
        // Matches no entry, so SetItemIndex notifies even if the custom row was already selected
        // and only its colour changed.
        index_ = -2;
    }
    SetItemIndex(v);
    if (OnChange) OnChange();
}

void TGauge::SetMinValue(int v) {
    if (v == min_) return;
    min_ = v;
    // A minimum above the maximum drags it along: 150 set on 0 to 100 gives 150 to 150, and the
    // progress follows to 150.
    if (max_ < min_) max_ = min_;
    notify(Prop::Value);
    SetProgress(progress_);
}

void TGauge::SetMaxValue(int v) {
    // Compares the limited value, so a maximum below the minimum counts as the minimum.
    if (std::max(v, min_) == max_) return;
    max_ = std::max(v, min_);
    notify(Prop::Value);
    SetProgress(progress_);
}

void TGauge::SetProgress(int v) {
    v = std::clamp(v, min_, max_);
    if (v == progress_) return;
    progress_ = v;
    notify(Prop::Value);
    if (OnChange) OnChange();
}

void TGauge::SetForeColor(TColor c) {
    if (c == fore_) return;
    fore_ = c;
    notify(Prop::Color);
}

void TGauge::SetBackColor(TColor c) {
    if (c == back_) return;
    back_ = c;
    notify(Prop::Color);
}

} // namespace zelk
