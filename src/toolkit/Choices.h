#pragma once
#include <string>
#include <vector>

#include "toolkit/StdControls.h"

namespace zelk {

// Setting Checked to a different value runs OnClick, exactly as a user click.
class TCheckBox : public TLabel {
public:
    using TLabel::TLabel;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    void UserClick() override {
        if (Enabled()) SetChecked(!checked_);
    }

private:
    bool checked_ = false;
};

// ItemIndex runs from -1 (none) to the last item; values beyond are clamped.
// A change runs OnClick.
class TRadioGroup : public TLabel {
public:
    using TLabel::TLabel;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);
    int ItemIndex() const { return index_; }
    void SetItemIndex(int v);
    void UserSelect(int v) {
        if (Enabled()) SetItemIndex(v);
    }

private:
    std::vector<std::string> items_;
    int index_ = -1;
};

// A drop-down list. Setting ItemIndex in code runs no handler; a user choice runs OnChange.
class TComboBox : public TControl {
public:
    using TControl::TControl;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);
    int ItemIndex() const { return index_; }
    void SetItemIndex(int v);
    std::string Text() const;
    TNotifyEvent OnChange;
    void UserSelect(int v);

private:
    std::vector<std::string> items_;
    int index_ = -1;
};

struct TColorEntry {
    std::string name;
    TColor color;
};

// A drop-down of named colours. The last entry may be a custom one that asks
// the user for a colour (OnCustom returns it, or nothing when cancelled).
class TColorComboBox : public TControl {
public:
    using TControl::TControl;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    const std::vector<TColorEntry>& Entries() const { return entries_; }
    void SetEntries(std::vector<TColorEntry> entries);
    int ItemIndex() const { return index_; }
    void SetItemIndex(int v);
    TColor SelectedColor() const;
    // Selects the entry of that colour, or the custom one holding it.
    void SetSelectedColor(TColor c);
    bool ShowCustom() const { return customIndex_ >= 0; }
    int CustomIndex() const { return customIndex_; }
    void SetCustomIndex(int i) { customIndex_ = i; }
    TNotifyEvent OnChange;
    std::function<bool(TColor& chosen)> OnCustom;
    void UserSelect(int v);

private:
    std::vector<TColorEntry> entries_;
    int index_ = -1;
    int customIndex_ = -1;
    TColor custom_ = clNone; // nothing chosen yet
};

// A bar gauge with a range. The value is clamped; OnChange runs only when the
// clamped value differs.
class TGauge : public TControl {
public:
    using TControl::TControl;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    int Progress() const { return progress_; }
    void SetMinValue(int v);
    void SetMaxValue(int v);
    void SetProgress(int v);
    TColor ForeColor() const { return fore_; }
    void SetForeColor(TColor c);
    TColor BackColor() const { return back_; }
    void SetBackColor(TColor c);
    TNotifyEvent OnChange;

private:
    int min_ = 0, max_ = 100, progress_ = 0;
    TColor fore_ = RGB(0xD4, 0xA8, 0x3A), back_ = clBlack;
};

} // namespace zelk
