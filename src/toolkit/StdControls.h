#pragma once
#include <string>

#include "toolkit/Control.h"

namespace zelk {

enum class TAlignment { Left, Center, Right };

// Static text.
class TLabel : public TControl {
public:
    using TControl::TControl;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool t);

private:
    std::string caption_;
    TAlignment alignment_ = TAlignment::Left;
    bool transparent_ = false;
};

// A container with a background; its caption is drawn only when not empty.
class TPanel : public TLabel {
public:
    using TLabel::TLabel;
    void accept(ControlVisitor& v) override { v.visit(*this); }
};

// A frame with a caption around other controls.
class TGroupBox : public TLabel {
public:
    using TLabel::TLabel;
    void accept(ControlVisitor& v) override { v.visit(*this); }
};

// A picture, addressed by its resource name ("Plor/Image2").
class TImage : public TControl {
public:
    using TControl::TControl;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    const std::string& Picture() const { return picture_; }
    void SetPicture(std::string name);

private:
    std::string picture_;
};

// A text display that scrolls its caption when it does not fit.
class TMarquee : public TLabel {
public:
    using TLabel::TLabel;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    int ScrollDelay() const { return scrollDelay_; }
    void SetScrollDelay(int ms) { scrollDelay_ = ms; }

private:
    int scrollDelay_ = 30;
};

// A push button. Click() in code runs OnClick even while disabled.
class TButton : public TLabel {
public:
    using TLabel::TLabel;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    void Click() {
        if (OnClick) OnClick();
    }
};

// A button drawn from pictures: "<Picture>_up", "_down" and "_disabled".
class TPictureButton : public TImage {
public:
    using TImage::TImage;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    void Click() {
        if (OnClick) OnClick();
    }
};

} // namespace zelk
