#include "backends/qt/TextWidgets.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "backends/qt/Input.h"
#include "backends/qt/QtColors.h"
#include "backends/qt/TextFont.h"
#include "toolkit/StdControls.h"

namespace zelk::qt {
namespace {

// The space between the end of a scrolling caption and its next start.
constexpr int kMarqueeGap = 40;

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

// The font made a little smaller where that lets a fixed-width caption fit
// (the desktop's faces are wider than the ones the windows were laid out with).
QFont fitting(QFont font, const QString& text, int width) {
    const int full = font.pixelSize();
    if (full <= 0 || width <= 0) return font;
    const int smallest = full * 3 / 4;
    while (font.pixelSize() > smallest && QFontMetrics(font).horizontalAdvance(text) > width)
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

} // namespace

TextWidget::TextWidget(TLabel& label, Kind kind, FormContext& ctx, QWidget* parent)
    : ControlWidget(label, ctx, parent), label_(label), centreVertically_(kind == Kind::Panel),
      kind_(kind) {}

void TextWidget::controlChanged(Prop what) {
    if (what == Prop::Bounds || what == Prop::Text || what == Prop::Font) fitIfUnsized();
    const bool opaque = !label_.Transparent() && !isStyleColor(label_.Color());
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    update();
}

void TextWidget::fitIfUnsized() {
    if (kind_ != Kind::Label || (label_.Width() > 0 && label_.Height() > 0)) return;
    QFontMetrics fm(font());
    QSize text = fm.size(Qt::TextSingleLine, q(label_.Caption()));
    resize(label_.Width() > 0 ? label_.Width() : text.width(),
           label_.Height() > 0 ? label_.Height() : text.height());
}

void TextWidget::paintBackground(QPainter& p) {
    if (!label_.Transparent() && !isStyleColor(label_.Color()))
        p.fillRect(rect(), toQColor(label_.Color()));
}

void TextWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintBackground(p);
    if (kind_ == Kind::Page || label_.Caption().empty()) return;
    const QString caption = q(label_.Caption());
    const bool lines = caption.contains(QLatin1Char('\n'));
    p.setFont(lines ? fittingLines(font(), caption, size()) : fitting(font(), caption, width()));
    p.setPen(label_.Enabled() ? textColor(label_) : textColor(label_).darker(160));
    Qt::Alignment align = horizontal(label_.Alignment());
    align |= centreVertically_ ? Qt::AlignVCenter : Qt::AlignTop;
    p.drawText(rect(), static_cast<int>(lines ? align : align | Qt::TextSingleLine), caption);
}

MarqueeWidget::MarqueeWidget(TMarquee& marquee, FormContext& ctx, QWidget* parent)
    : TextWidget(marquee, Kind::Label, ctx, parent), marquee_(marquee) {
    centreVertically_ = true;
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        const int period = scrollPeriod();
        offset_ = period > 0 ? (offset_ + 1) % period : 0;
        update();
    });
}

void MarqueeWidget::controlChanged(Prop what) {
    TextWidget::controlChanged(what);
    if (what == Prop::Text || what == Prop::Font || what == Prop::Bounds || what == Prop::Style)
        restart();
}

int MarqueeWidget::textWidth() const {
    return QFontMetrics(font()).horizontalAdvance(q(marquee_.Caption()));
}

// The text runs through the whole display, as a marquee does, also when it fits.
int MarqueeWidget::scrollPeriod() const {
    return std::max(textWidth() + kMarqueeGap, width());
}

void MarqueeWidget::restart() {
    offset_ = 0;
    if (marquee_.Caption().empty() || !isVisible()) {
        timer_.stop();
    } else {
        timer_.start(std::max(1, marquee_.ScrollDelay()));
    }
    update();
}

void MarqueeWidget::showEvent(QShowEvent*) {
    restart();
}

void MarqueeWidget::hideEvent(QHideEvent*) {
    timer_.stop();
}

void MarqueeWidget::paintEvent(QPaintEvent* e) {
    if (!timer_.isActive()) {
        TextWidget::paintEvent(e);
        return;
    }
    QPainter p(this);
    paintBackground(p);
    p.setFont(font());
    p.setPen(textColor(marquee_));
    const QString text = q(marquee_.Caption());
    const int period = scrollPeriod();
    const QRect line(0, 0, textWidth(), height());
    // Two copies, so the start follows the end without a hole.
    for (int x = -offset_; x < width(); x += period)
        p.drawText(line.translated(x, 0), static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter), text);
}

} // namespace zelk::qt
