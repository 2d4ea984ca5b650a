#pragma once
#include <QTimer>

#include "backends/qt/ControlWidget.h"

namespace zelk {
class TLabel;
class TMarquee;
} // namespace zelk

namespace zelk::qt {

// A label, panel or page: background colour unless transparent, caption in
// the control's font and alignment. A label without a size takes its text's.
class TextWidget : public ControlWidget {
public:
    enum class Kind { Label, Panel, Page };
    TextWidget(TLabel& label, Kind kind, FormContext& ctx, QWidget* parent);
    void controlChanged(Prop what) override;

protected:
    void paintEvent(QPaintEvent*) override;
    void paintBackground(QPainter& p);
    TLabel& label_;
    // Panels and status displays centre their caption vertically, labels put it on top.
    bool centreVertically_ = false;

private:
    void fitIfUnsized();
    Kind kind_;
};

// Scrolls its caption from right to left, a pixel per ScrollDelay, while it
// does not fit; otherwise shows it still.
class MarqueeWidget : public TextWidget {
public:
    MarqueeWidget(TMarquee& marquee, FormContext& ctx, QWidget* parent);
    void controlChanged(Prop what) override;
    bool scrolling() const { return timer_.isActive(); }
    int offset() const { return offset_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void restart();
    int textWidth() const;
    int scrollPeriod() const;
    TMarquee& marquee_;
    QTimer timer_;
    int offset_ = 0;
};

} // namespace zelk::qt
