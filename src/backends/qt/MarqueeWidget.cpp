#include "backends/qt/MarqueeWidget.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "backends/qt/QtColors.h"
#include "backends/qt/TextFont.h"
#include "backends/qt/X11MarqueeScroller.h"
#include "toolkit/StdControls.h"

namespace zelk::qt {
namespace {

// The space between the end of a scrolling caption and its next start.
constexpr int kMarqueeGap = 40;
// The largest pixmap side X allows.
constexpr int kMaxServerSide = 32767;

std::int64_t monotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The native window the server copies into. Qt paints it only when the
// marquee asks (text, font, size, visibility), from the same look.
class ServerSurface : public QWidget {
public:
    explicit ServerSurface(MarqueeWidget& marquee) : QWidget(&marquee), marquee_(marquee) {
        // Only this window: its parents and their siblings stay Qt's own.
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        marquee_.paintLook(p, e->rect());
    }

private:
    MarqueeWidget& marquee_;
};

} // namespace

MarqueeWidget::MarqueeWidget(TMarquee& marquee, FormContext& ctx, QWidget* parent)
    : TextWidget(marquee, Kind::Label, ctx, parent), marquee_(marquee), makeMetric_(fontMetric),
      clock_(monotonicMs), server_(X11MarqueeScroller::forThisDisplay()) {
    centreVertically_ = true;
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    steps_.start = clock_();
}

MarqueeWidget::~MarqueeWidget() {
    server_.reset();
    if (watched_) watched_->removeEventFilter(this);
}

void MarqueeWidget::setTextMetric(TextMetricFactory metric) {
    makeMetric_ = std::move(metric);
    metric_.reset();
    measured_ = false;
    restart();
}

void MarqueeWidget::setClock(Clock clock) {
    stopServer();
    clock_ = std::move(clock);
    steps_.start = clock_();
    offset_ = 0;
    restart();
}

void MarqueeWidget::controlChanged(Prop what) {
    TextWidget::controlChanged(what);
    switch (what) {
    case Prop::Text:
    case Prop::Font:
    case Prop::Bounds:
    case Prop::Style:
        restart();
        break;
    case Prop::Color:
        stripStale_ = true;
        tapeStale_ = true;
        follow();
        break;
    default:
        break;
    }
}

bool MarqueeWidget::scrolling() const {
    return timer_.isActive() || scrolledByServer();
}

bool MarqueeWidget::scrolledByServer() const {
    return server_ && server_->running();
}

int MarqueeWidget::offset() const {
    return scrolledByServer() ? steps_.offsetAt(clock_()) : offset_;
}

void MarqueeWidget::measure() {
    const QString text = caption();
    if (measured_ && text == measuredText_ && font() == measuredFont_) return;
    if (!metric_ || font() != measuredFont_) metric_ = makeMetric_(font());
    measuredText_ = text;
    measuredFont_ = font();
    measured_ = true;
    textWidth_ = text.isEmpty() ? 0 : static_cast<int>(std::ceil(metric_->advance(text)));
    stripStale_ = true;
}

void MarqueeWidget::restart() {
    const QString oldText = measuredText_;
    const QFont oldFont = measuredFont_;
    const int oldPeriod = steps_.period;
    measure();
    steps_.period = std::max({textWidth_ + kMarqueeGap, width(), 1});
    steps_.delay = delay();
    // A change of colour alone keeps the text running where it is.
    if (measuredText_ != oldText || measuredFont_ != oldFont || steps_.period != oldPeriod) {
        steps_.start = clock_();
        offset_ = 0;
    }
    stripStale_ = true;
    tapeStale_ = true;
    follow();
    update();
}

int MarqueeWidget::delay() const {
    return std::max(1, marquee_.ScrollDelay());
}

bool MarqueeWidget::onScreen() const {
    if (!isVisible() || marquee_.Caption().empty()) return false;
    const QWidget* top = window();
    const QWindow* handle = top->windowHandle();
    if (!handle) return !top->isMinimized();
    return handle->isExposed() && !(handle->windowStates() & Qt::WindowMinimized);
}

bool MarqueeWidget::opaque() const {
    return !label_.Transparent() && !isStyleColor(label_.Color());
}

bool MarqueeWidget::serverCanScroll() const {
    // The tape holds its own background: a see-through display shows its parent.
    return server_ && opaque() && devicePixelRatioF() == 1.0 && openWidth() > 0 && height() > 0 &&
           steps_.period + width() <= kMaxServerSide;
}

void MarqueeWidget::follow() {
    if (!onScreen()) {
        timer_.stop();
        stopServer();
        return;
    }
    if (serverCanScroll() && startServer()) {
        timer_.stop();
        return;
    }
    stopServer();
    if (!timer_.isActive() || timer_.interval() != delay()) timer_.start(delay());
}

bool MarqueeWidget::startServer() {
    const QRect open(0, 0, openWidth(), height());
    const QWindow* top = this->window()->windowHandle();
    if (!top) return false;
    const auto topId = static_cast<std::uint32_t>(top->winId());
    std::uint32_t window = 0;
    // Qt can make the window's X window anew (a change of its flags) and
    // leave a native child it had made meanwhile under the old one, gone with
    // it: such a child is made again.
    for (int attempt = 0; attempt < 2 && !window; ++attempt) {
        if (!surface_) {
            surface_ = new ServerSurface(*this);
            uploadedTo_ = 0;
        }
        if (surface_->geometry() != open) {
            surface_->setGeometry(open);
            tapeStale_ = true;
        }
        if (!surface_->isVisible()) surface_->show();
        const auto id = static_cast<std::uint32_t>(surface_->winId());
        if ((id == uploadedTo_ && topId == uploadedTop_) || server_->childOf(id, topId))
            window = id;
        else
            dropSurface();
    }
    if (!window) return false;
    if (tapeStale_ || window != uploadedTo_ || topId != uploadedTop_) {
        if (stripStale_) drawStrip();
        // The text, the gap, and the start again as far as the display reaches.
        QImage tape(steps_.period + open.width(), height(), QImage::Format_RGB32);
        tape.fill(toQColor(label_.Color()));
        {
            QPainter p(&tape);
            p.drawPixmap(0, 0, strip_);
            p.drawPixmap(steps_.period, 0, strip_);
        }
        if (!server_->upload(window, tape, open.width())) {
            // This server cannot take it: Qt paints the steps from now on.
            server_.reset();
            delete surface_;
            surface_ = nullptr;
            return false;
        }
        tapeStale_ = false;
        uploadedTo_ = window;
        uploadedTop_ = topId;
        surface_->update();
    }
    server_->start(steps_, clock_);
    return true;
}

void MarqueeWidget::stopServer() {
    if (server_) server_->stop();
}

void MarqueeWidget::tick() {
    const int now = steps_.offsetAt(clock_());
    const int period = steps_.period;
    const int moved = ((now - offset_) % period + period) % period;
    offset_ = now;
    if (moved == 0 || !isVisible()) return;
    // The text repeats every period: moving on by a few pixels is a scroll
    // to the left, whatever the offset did at the wrap.
    const int open = openWidth();
    if (moved < open && testAttribute(Qt::WA_OpaquePaintEvent))
        scroll(-moved, 0, QRect(0, 0, open, height()));
    else
        update();
}

int MarqueeWidget::openWidth() const {
    // Only what no sibling above covers: Qt repaints a covered widget whole
    // instead of moving its pixels, and the server's window would hide the sibling.
    int open = width();
    const QWidget* parent = parentWidget();
    if (!parent) return open;
    const QRect mine = geometry();
    bool above = false;
    for (const QObject* o : parent->children()) {
        if (o == this) {
            above = true;
            continue;
        }
        const auto* sibling = qobject_cast<const QWidget*>(o);
        if (!above || !sibling || !sibling->isVisible() || sibling->isWindow()) continue;
        const QRect theirs = sibling->geometry();
        if (theirs.intersects(mine))
            open = std::min(open, std::max(0, theirs.left() - mine.left()));
    }
    return open;
}

void MarqueeWidget::drawStrip() {
    stripStale_ = false;
    const qreal ratio = devicePixelRatioF();
    const int w = std::max(1, textWidth_);
    strip_ = QPixmap(static_cast<int>(std::ceil(w * ratio)),
                     static_cast<int>(std::ceil(height() * ratio)));
    strip_.setDevicePixelRatio(ratio);
    if (opaque())
        strip_.fill(toQColor(label_.Color()));
    else
        strip_.fill(Qt::transparent);
    QPainter p(&strip_);
    p.setFont(font());
    p.setPen(textColor(marquee_));
    p.drawText(QRect(0, 0, w, height()), static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
               caption());
}

void MarqueeWidget::showEvent(QShowEvent*) {
    // The window's exposure tells when it is on screen at all.
    QWindow* handle = window()->windowHandle();
    if (handle != watched_) {
        if (watched_) watched_->removeEventFilter(this);
        watched_ = handle;
        if (handle) handle->installEventFilter(this);
    }
    offset_ = steps_.offsetAt(clock_());
    follow();
}

void MarqueeWidget::hideEvent(QHideEvent*) {
    timer_.stop();
    dropSurface();
}

void MarqueeWidget::dropSurface() {
    stopServer();
    // Made anew when it is next on screen. Its children have had their hide
    // events, so it can go at once.
    delete surface_;
    surface_ = nullptr;
}

bool MarqueeWidget::eventFilter(QObject* watched, QEvent* event) {
    // A change of the window's flags can make its X window anew, and the X
    // server takes the child windows with the old one: the native part goes
    // first, while it still exists, and comes again with the next exposure.
    if (watched == watched_ && event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        dropSurface();
        return false;
    }
    if (watched == watched_ &&
        (event->type() == QEvent::Expose || event->type() == QEvent::WindowStateChange ||
         event->type() == QEvent::Hide || event->type() == QEvent::Show)) {
        const bool was = scrolling();
        // Back on screen: where the clock says, before the first paint.
        if (!was && onScreen()) offset_ = steps_.offsetAt(clock_());
        follow();
        if (!was && scrolling()) update();
    }
    return false;
}

void MarqueeWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    paintLook(p, e->rect());
}

void MarqueeWidget::paintLook(QPainter& p, const QRect& area) {
    paintBackground(p, area);
    if (marquee_.Caption().empty()) return;
    if (stripStale_) drawStrip();
    const int offset = this->offset();
    const int period = steps_.period;
    // Copies of the text one period apart, so the start follows the end;
    // only those that meet the area being painted.
    int x = -offset + ((area.left() + offset) / period) * period;
    for (; x <= area.right(); x += period)
        if (x + textWidth_ > area.left()) p.drawPixmap(x, 0, strip_);
}

} // namespace zelk::qt
