#pragma once
#include "backends/qt/ControlWidget.h"

namespace zelk {
class TLabel;
} // namespace zelk

namespace zelk::qt {

// A label, panel or page: background colour unless transparent, caption in
// the control's font and alignment. A label without a size takes its text's.
// A caption wider than a fixed-size control is drawn a little smaller, down
// to three quarters of its size, so that it fits (the desktop's faces are
// wider than the ones the windows were laid out with).
class TextWidget : public ControlWidget {
public:
    enum class Kind { Label, Panel, Page };
    TextWidget(TLabel& label, Kind kind, FormContext& ctx, QWidget* parent);
    void controlChanged(Prop what) override;

    QString caption() const;
    // The font the caption is drawn in, and the caption's width in it.
    const QFont& drawFont() const;
    int captionWidth() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void paintBackground(QPainter& p, const QRect& area);
    TLabel& label_;
    // Panels and status displays centre their caption vertically, labels put it on top.
    bool centreVertically_ = false;

private:
    void fitIfUnsized();
    Kind kind_;
    // Fitted once per change of caption, font or size, not at every paint.
    mutable QFont drawFont_;
    mutable bool fitStale_ = true;
};

} // namespace zelk::qt
