/*
 * Draws skin pictures, as a plain image or a button with three faces: controlChanged() hands new
 * names to the pictures before asking for a repaint, and paintEvent() draws them at the widget's
 * current size and pixel ratio.
 */
#include "backends/qt/PictureWidgets.h"

#include <QPainter>

#include "backends/qt/Input.h"
#include "toolkit/StdControls.h"

namespace zelk::qt {

ImageWidget::ImageWidget(TImage& image, FormContext& ctx, QWidget* parent)
    : ControlWidget(image, ctx, parent), image_(image) {}

void ImageWidget::controlChanged(Prop what) {
    if (what == Prop::Picture) picture_.loadSkin(q(image_.Picture()));
    if (changesLook(what)) update();
}

void ImageWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    picture_.paint(p, size(), devicePixelRatioF());
}

PictureButtonWidget::PictureButtonWidget(TPictureButton& button, FormContext& ctx, QWidget* parent)
    : ControlWidget(button, ctx, parent), button_(button) {}

void PictureButtonWidget::controlChanged(Prop what) {
    if (what == Prop::Picture) {
        const QString name = q(button_.Picture());
        // "play" gives "play_up", "play_down" and "play_disabled"; an empty name is passed on as
        // it is, without a suffix.
        up_.loadSkin(name.isEmpty() ? name : name + QStringLiteral("_up"));
        down_.loadSkin(name.isEmpty() ? name : name + QStringLiteral("_down"));
        disabled_.loadSkin(name.isEmpty() ? name : name + QStringLiteral("_disabled"));
    }
    if (changesLook(what)) update();
}

PictureButtonWidget::Face PictureButtonWidget::face() const {
    // Disabled comes first, so a button switched off while held does not look pressed.
    if (!button_.Enabled()) return Face::Disabled;
    return showsPressed() ? Face::Down : Face::Up;
}

void PictureButtonWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Where the down or disabled picture is not valid the up one stands in, though face() still
    // tells the true state.
    const SkinPicture* picture = &up_;
    switch (face()) {
    case Face::Disabled:
        picture = disabled_.valid() ? &disabled_ : &up_;
        break;
    case Face::Down:
        picture = down_.valid() ? &down_ : &up_;
        break;
    case Face::Up:
        break;
    }
    picture->paint(p, size(), devicePixelRatioF());
}

} // namespace zelk::qt
