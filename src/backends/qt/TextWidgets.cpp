#include "backends/qt/TextWidgets.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "backends/qt/Input.h"
#include "backends/qt/QtColors.h"
#include "backends/qt/TextFont.h"
#include "toolkit/StdControls.h"

namespace zelk::qt {
namespace {

// The space between the end of a scrolling caption and its next start.
constexpr int kMarqueeGap = 40;
// A fitted caption keeps a pixel clear at either side.
constexpr int kFitMargin = 2;

Qt::Alignment horizontal(TAlignment a) {
    switch (a) {
    case TAlignment::Center:
        return Qt::AlignHCenter;
    case TAlignment::Right:
        return Qt::AlignRight;
    case TAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

QFont fitting(QFont font, const QString& text, int width) {
    const int full = font.pixelSize();
    if (full <= 0 || width <= 0 || text.isEmpty()) return font;
    const int smallest = full * 3 / 4;
    const int room = width > 2 * kFitMargin ? width - kFitMargin : width;
    while (font.pixelSize() > smallest && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

// The same for a caption of several lines: every line within the width and
// all of them within the height.
QFont fittingLines(QFont font, const QString& text, QSize box) {
    const int full = font.pixelSize();
    if (full <= 0 || box.isEmpty()) return font;
    const int smallest = std::max(1, full / 2);
    auto fits = [&] {
        const QSize size = QFontMetrics(font).size(0, text);
        return size.width() <= box.width() && size.height() <= box.height();
    };
    while (font.pixelSize() > smallest && !fits())
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

std::int64_t monotonicMs() {
    static const QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

} // namespace

TextWidget::TextWidget(TLabel& label, Kind kind, FormContext& ctx, QWidget* parent)
    : ControlWidget(label, ctx, parent), label_(label), centreVertically_(kind == Kind::Panel),
      kind_(kind) {}

void TextWidget::controlChanged(Prop what) {
    if (what == Prop::Bounds || what == Prop::Text || what == Prop::Font) {
        fitIfUnsized();
        fitStale_ = true;
    }
    if (!changesLook(what)) return;
    const bool opaque = !label_.Transparent() && !isStyleColor(label_.Color());
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    update();
}

QString TextWidget::caption() const {
    return q(label_.Caption());
}

const QFont& TextWidget::drawFont() const {
    if (fitStale_) {
        // A label without a width takes its text's: only fixed boxes are fitted.
        const QString text = caption();
        if (label_.Width() <= 0)
            drawFont_ = font();
        else if (text.contains(QLatin1Char('\n')))
            drawFont_ = fittingLines(font(), text, size());
        else
            drawFont_ = fitting(font(), text, width());
        fitStale_ = false;
    }
    return drawFont_;
}

int TextWidget::captionWidth() const {
    const QString text = caption();
    // A caption of several lines is as wide as its widest line.
    if (text.contains(QLatin1Char('\n'))) return QFontMetrics(drawFont()).size(0, text).width();
    return QFontMetrics(drawFont()).horizontalAdvance(text);
}

void TextWidget::fitIfUnsized() {
    if (kind_ != Kind::Label || (label_.Width() > 0 && label_.Height() > 0)) return;
    QFontMetrics fm(font());
    QSize text = fm.size(Qt::TextSingleLine, caption());
    resize(label_.Width() > 0 ? label_.Width() : text.width(),
           label_.Height() > 0 ? label_.Height() : text.height());
}

void TextWidget::paintBackground(QPainter& p, const QRect& area) {
    if (!label_.Transparent() && !isStyleColor(label_.Color()))
        p.fillRect(area, toQColor(label_.Color()));
}

void TextWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    paintBackground(p, e->rect());
    if (kind_ == Kind::Page || label_.Caption().empty()) return;
    const QString text = caption();
    p.setFont(drawFont());
    p.setPen(label_.Enabled() ? textColor(label_) : textColor(label_).darker(160));
    Qt::Alignment align = horizontal(label_.Alignment());
    align |= centreVertically_ ? Qt::AlignVCenter : Qt::AlignTop;
    const bool lines = text.contains(QLatin1Char('\n'));
    p.drawText(rect(), static_cast<int>(lines ? align : align | Qt::TextSingleLine), text);
}

MarqueeWidget::MarqueeWidget(TMarquee& marquee, FormContext& ctx, QWidget* parent)
    : TextWidget(marquee, Kind::Label, ctx, parent), marquee_(marquee), makeMetric_(fontMetric),
      clock_(monotonicMs) {
    centreVertically_ = true;
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    start_ = clock_();
}

MarqueeWidget::~MarqueeWidget() {
    if (watched_) watched_->removeEventFilter(this);
}

void MarqueeWidget::setTextMetric(TextMetricFactory metric) {
    makeMetric_ = std::move(metric);
    metric_.reset();
    measured_ = false;
    restart();
}

void MarqueeWidget::setClock(Clock clock) {
    clock_ = std::move(clock);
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
        break;
    default:
        break;
    }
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
    const int oldWidth = period_;
    measure();
    period_ = std::max({textWidth_ + kMarqueeGap, width(), 1});
    // A change of colour alone keeps the text running where it is.
    if (measuredText_ != oldText || measuredFont_ != oldFont || period_ != oldWidth) {
        start_ = clock_();
        offset_ = 0;
    }
    stripStale_ = true;
    follow();
    update();
}

int MarqueeWidget::delay() const {
    return std::max(1, marquee_.ScrollDelay());
}

int MarqueeWidget::offsetNow() const {
    const std::int64_t steps = std::max<std::int64_t>(0, clock_() - start_) / delay();
    return static_cast<int>(steps % period_);
}

bool MarqueeWidget::onScreen() const {
    if (!isVisible() || marquee_.Caption().empty()) return false;
    const QWidget* top = window();
    const QWindow* handle = top->windowHandle();
    if (!handle) return !top->isMinimized();
    return handle->isExposed() && !(handle->windowStates() & Qt::WindowMinimized);
}

void MarqueeWidget::follow() {
    if (!onScreen()) {
        timer_.stop();
        return;
    }
    if (!timer_.isActive() || timer_.interval() != delay()) timer_.start(delay());
}

void MarqueeWidget::tick() {
    const int now = offsetNow();
    const int moved = ((now - offset_) % period_ + period_) % period_;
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
    // Scroll only what no sibling above covers: Qt repaints a covered
    // widget whole instead of moving its pixels.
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
    if (!label_.Transparent() && !isStyleColor(label_.Color()))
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
    offset_ = offsetNow();
    follow();
}

void MarqueeWidget::hideEvent(QHideEvent*) {
    timer_.stop();
}

bool MarqueeWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ &&
        (event->type() == QEvent::Expose || event->type() == QEvent::WindowStateChange ||
         event->type() == QEvent::Hide || event->type() == QEvent::Show)) {
        const bool was = timer_.isActive();
        // Back on screen: where the clock says, before the first paint.
        if (!was && onScreen()) offset_ = offsetNow();
        follow();
        if (!was && timer_.isActive()) update();
    }
    return false;
}

void MarqueeWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect area = e->rect();
    paintBackground(p, area);
    if (marquee_.Caption().empty()) return;
    if (stripStale_) drawStrip();
    // Copies of the text one period apart, so the start follows the end;
    // only those that meet the strip being painted.
    int x = -offset_ + ((area.left() + offset_) / period_) * period_;
    for (; x <= area.right(); x += period_)
        if (x + textWidth_ > area.left()) p.drawPixmap(x, 0, strip_);
}

} // namespace zelk::qt
