#pragma once
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

#include "backends/qt/MarqueeSteps.h"
#include "backends/qt/TextMetric.h"
#include "backends/qt/TextWidgets.h"

namespace zelk {
class TMarquee;
} // namespace zelk

class QWindow;

namespace zelk::qt {

class X11MarqueeScroller;

// Runs its caption from right to left through the display, a pixel per
// ScrollDelay, also when it fits. The caption is measured and drawn into a
// picture once per change of text or font. The offset follows the clock, so
// the scrolling can stop while the display is not on screen (hidden,
// minimised, unmapped) and the text stands where it would have been when it
// is back.
//
// On an X server the steps are the server's: the display's open part is a
// native child window, the text and its repeat sit in a pixmap the server
// holds, and a thread of its own copies the visible part at every step, so
// Qt paints only when the text, font, colour, size or visibility change.
// Elsewhere (Wayland, offscreen), and where the server's pixel format or the
// background does not allow it, a timer scrolls what is on screen and paints
// only the strip that comes in.
class MarqueeWidget : public TextWidget {
public:
    // Milliseconds of a monotonic clock; the server's scrolling calls it from its thread.
    using Clock = std::function<std::int64_t()>;
    MarqueeWidget(TMarquee& marquee, FormContext& ctx, QWidget* parent);
    ~MarqueeWidget() override;
    void controlChanged(Prop what) override;
    bool scrolling() const;
    // Whether the X server does the steps.
    bool scrolledByServer() const;
    int offset() const;
    // Where the scroll repeats: the text and the gap after it, at least the display's width.
    int period() const { return steps_.period; }

    // For tests and benchmarks: what the text is measured with and what time is.
    void setTextMetric(TextMetricFactory metric);
    void setClock(Clock clock);
    // What a timer tick does: move to where the clock says.
    void tick();
    // The server's scrolling, for tests; nullptr where Qt paints the steps.
    const X11MarqueeScroller* serverScroller() const { return server_.get(); }
    // The native window the server copies into, for tests.
    QWidget* serverSurface() const { return surface_; }

    // Paints the display's look at the current offset.
    void paintLook(QPainter& p, const QRect& area);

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
    bool serverCanScroll() const;
    bool startServer();
    void stopServer();
    void dropSurface();
    bool onScreen() const;
    int delay() const;
    int openWidth() const;
    bool opaque() const;
    TMarquee& marquee_;
    QTimer timer_;
    TextMetricFactory makeMetric_;
    std::unique_ptr<TextMetric> metric_;
    Clock clock_;
    QPointer<QWindow> watched_;
    MarqueeSteps steps_;
    int offset_ = 0;
    int textWidth_ = 0;
    // What was measured, so that a change of colour alone measures nothing.
    QString measuredText_;
    QFont measuredFont_;
    bool measured_ = false;
    QPixmap strip_;
    bool stripStale_ = true;
    // The server's scrolling: the native window and what it last holds.
    std::unique_ptr<X11MarqueeScroller> server_;
    QWidget* surface_ = nullptr;
    bool tapeStale_ = true;
    // The native window the tape was uploaded for, and its window's X window.
    std::uint32_t uploadedTo_ = 0;
    std::uint32_t uploadedTop_ = 0;
};

} // namespace zelk::qt
