#pragma once
#include <string>

#include "toolkit/Control.h"

namespace zelk {

using TKeyPressEvent = std::function<void(char& key)>;

// One line of editable text. Setting Text in code runs OnChange when it differs.
class TEdit : public TControl {
public:
    using TControl::TControl;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    const std::string& Text() const { return text_; }
    void SetText(std::string v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    bool Flat() const { return flat_; }
    void SetFlat(bool v) { flat_ = v; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }

    TNotifyEvent OnChange;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

    // From the peer: the user typed new text, or pressed a key.
    void UserSetText(std::string v);
    // Returns false when a handler swallowed the key (set it to 0).
    bool UserKeyDown(int key, TShiftState s);
    void UserKeyUp(int key, TShiftState s);
    bool ReadsKeys() const override { return true; }
    bool UserFocusKey(int key, TShiftState s, bool down) override;

private:
    std::string text_;
    bool readOnly_ = false;
    bool flat_ = false;
    bool tabStop_ = true;
};

// An integer field with up and down arrows; the value stays within its range.
class TSpinEdit : public TControl {
public:
    using TControl::TControl;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    int Value() const { return value_; }
    void SetValue(int v);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void SetRange(int min, int max);
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }
    TNotifyEvent OnChange;
    void UserSetValue(int v) {
        if (Enabled()) SetValue(v);
    }

private:
    int value_ = 0, min_ = 0, max_ = 0, increment_ = 1;
};

// A time-of-day field (days since 30.12.1899; the fraction is the time).
class TDateTimePicker : public TControl {
public:
    using TControl::TControl;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    double DateTime() const { return value_; }
    void SetDateTime(double v);
    TNotifyEvent OnChange;
    void UserSetDateTime(double v) {
        if (Enabled()) SetDateTime(v);
    }

private:
    double value_ = 0;
};

} // namespace zelk
