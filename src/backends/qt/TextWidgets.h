#pragma once
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

#include "backends/qt/ControlWidget.h"
#include "backends/qt/TextMetric.h"

namespace zelk {
class TLabel;
class TMarquee;
} // namespace zelk

class QWindow;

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

// Runs its caption from right to left through the display, a pixel per
// ScrollDelay, also when it fits. The caption is measured and drawn into a
// picture once per change of text or font; a tick scrolls what is on screen
// and draws only the strip that comes in. The offset follows the clock, so
// the timer can stop while the display is not on screen (hidden, minimised,
// unmapped) and the text stands where it would have been when it is back.
class MarqueeWidget : public TextWidget {
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<std::int64_t()>;
    MarqueeWidget(TMarquee& marquee, FormContext& ctx, QWidget* parent);
    ~MarqueeWidget() override;
    void controlChanged(Prop what) override;
    bool scrolling() const { return timer_.isActive(); }
    int offset() const { return offset_; }
    // Where the scroll repeats: the text and the gap after it, at least the display's width.
    int period() const { return period_; }

    // For tests and benchmarks: what the text is measured with and what time is.
    void setTextMetric(TextMetricFactory metric);
    void setClock(Clock clock);
    // What a timer tick does: move to where the clock says.
    void tick();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restart();
    void measure();
    void drawStrip();
    void follow();
    bool onScreen() const;
    int delay() const;
    int offsetNow() const;
    int openWidth() const;
    TMarquee& marquee_;
    QTimer timer_;
    TextMetricFactory makeMetric_;
    std::unique_ptr<TextMetric> metric_;
    Clock clock_;
    QPointer<QWindow> watched_;
    std::int64_t start_ = 0;
    int offset_ = 0;
    int period_ = 1;
    int textWidth_ = 0;
    // What was measured, so that a change of colour alone measures nothing.
    QString measuredText_;
    QFont measuredFont_;
    bool measured_ = false;
    QPixmap strip_;
    bool stripStale_ = true;
};

} // namespace zelk::qt
