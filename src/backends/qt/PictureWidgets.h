#pragma once
#include "backends/qt/ControlWidget.h"
#include "backends/qt/SkinPicture.h"

namespace zelk {
class TImage;
class TPictureButton;
} // namespace zelk

namespace zelk::qt {

// A skin picture scaled to the control.
class ImageWidget : public ControlWidget {
public:
    ImageWidget(TImage& image, FormContext& ctx, QWidget* parent);
    void controlChanged(Prop what) override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TImage& image_;
    SkinPicture picture_;
};

// A button drawn from "<Picture>_up", "_down" while held and "_disabled".
class PictureButtonWidget : public ControlWidget {
public:
    PictureButtonWidget(TPictureButton& button, FormContext& ctx, QWidget* parent);
    void controlChanged(Prop what) override;
    enum class Face { Up, Down, Disabled };
    Face face() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void pressedChanged() override { update(); }

private:
    TPictureButton& button_;
    SkinPicture up_, down_, disabled_;
};

} // namespace zelk::qt
