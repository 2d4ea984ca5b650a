#pragma once
#include <string>

#include "toolkit/Control.h"

namespace zelk {

// Text of several lines; read-only and borderless it reads as a label whose
// text can still be selected and copied.
class TMemo : public TControl {
public:
    using TControl::TControl;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    const std::string& Text() const { return text_; }
    void SetText(std::string v) {
        if (v == text_) return;
        text_ = std::move(v);
        notify(Prop::Text);
    }
    void Clear() { SetText({}); }
    bool ReadOnly() const { return readOnly_; }
    bool WordWrap() const { return wordWrap_; }
    bool Flat() const { return flat_; }
    // Read-only, wrapping, borderless: set together once, as a design does.
    void SetStyle(bool readOnly, bool wordWrap, bool flat) {
        readOnly_ = readOnly;
        wordWrap_ = wordWrap;
        flat_ = flat;
        notify(Prop::Style);
    }

private:
    std::string text_;
    bool readOnly_ = false;
    bool wordWrap_ = true;
    bool flat_ = false;
};

} // namespace zelk
