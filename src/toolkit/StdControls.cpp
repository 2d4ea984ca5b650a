/*
 * Setters of the label and the image, which store a value and notify the peer only when it
 * differs, so setting the same value again causes no redraw.
 */
#include "toolkit/StdControls.h"

namespace zelk {

void TLabel::SetCaption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    notify(Prop::Text);
}

void TLabel::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    notify(Prop::Style);
}

void TLabel::SetTransparent(bool t) {
    if (t == transparent_) return;
    transparent_ = t;
    notify(Prop::Style);
}

void TImage::SetPicture(std::string name) {
    if (name == picture_) return;
    picture_ = std::move(name);
    notify(Prop::Picture);
}

} // namespace zelk
