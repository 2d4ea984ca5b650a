#include "toolkit/Edits.h"

#include <algorithm>

namespace zelk {

void TEdit::SetText(std::string v) {
    if (v == text_) return;
    text_ = std::move(v);
    notify(Prop::Text);
    if (OnChange) OnChange();
}

void TEdit::SetReadOnly(bool v) {
    readOnly_ = v;
    notify(Prop::Style);
}

// GCC 12 at -O3, inlining SetText here, takes the moved string's unused small
// buffer for uninitialised bytes read by the comparison: a known false positive of
// its libstdc++, silenced for this function alone.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void TEdit::UserSetText(std::string v) {
    if (!Enabled() || readOnly_) return;
    SetText(std::move(v));
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

bool TEdit::UserKeyDown(int key, TShiftState s) {
    if (!Enabled()) return false;
    if (OnKeyDown) OnKeyDown(key, s);
    return key != 0;
}

void TEdit::UserKeyUp(int key, TShiftState s) {
    if (Enabled() && OnKeyUp) OnKeyUp(key, s);
}

bool TEdit::UserFocusKey(int key, TShiftState s, bool down) {
    if (down) return UserKeyDown(key, s);
    UserKeyUp(key, s);
    return true;
}

void TSpinEdit::SetValue(int v) {
    if (max_ > min_ || max_ != 0 || min_ != 0) v = std::clamp(v, min_, std::max(min_, max_));
    if (v == value_) return;
    value_ = v;
    notify(Prop::Value);
    if (OnChange) OnChange();
}

void TSpinEdit::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
    notify(Prop::Style);
    SetValue(value_);
}

void TDateTimePicker::SetDateTime(double v) {
    if (v == value_) return;
    value_ = v;
    notify(Prop::Value);
    if (OnChange) OnChange();
}

} // namespace zelk
