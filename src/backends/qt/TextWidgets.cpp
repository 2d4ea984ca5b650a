/*
 * Draws labels, panels and pages, shrinking a caption that does not fit its fixed box.
 * controlChanged takes in changes from the toolkit: it sizes labels that lack a width or height
 * and marks the fitted font stale. drawFont then refits it on the next request, from paintEvent or
 * captionWidth, so painting and measuring agree on one font.
 */
#include "backends/qt/TextWidgets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "backends/qt/Input.h"
#include "backends/qt/QtColors.h"
#include "backends/qt/TextFont.h"
#include "toolkit/StdControls.h"

namespace zelk::qt {
namespace {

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

// Takes off a pixel at a time until the text fits or three quarters of the size is reached: from
// 12 pixels it tries 12, 11 and 10 and stops at 9, even if the text is still too wide. A font set
// in points has a pixelSize of -1 and comes back unchanged.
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
    // The floor is half the size here, and at least 1 because a pixel size of zero is not valid:
    // 11 gives 5, 1 gives 1.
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
    if (what == Prop::Bounds || what == Prop::Text || what == Prop::Font) {
        fitIfUnsized();
        fitStale_ = true;
    }
    if (!changesLook(what)) return;
    const bool opaque = !label_.Transparent() && !isStyleColor(label_.Color());
    // Tells Qt not to clear the widget before painting. The condition must match the one in
    // paintBackground; otherwise old pixels would show through.
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    update();
}

QString TextWidget::caption() const {
    return q(label_.Caption());
}

// The reference is to the cached font, which a later call may refit.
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
    // Each missing side is filled by itself: width 0 with height 14 takes the text's width and
    // keeps 14.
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
    // darker(160) divides the brightness by 1.6, so 230 becomes about 143.
    p.setPen(label_.Enabled() ? textColor(label_) : textColor(label_).darker(160));
    Qt::Alignment align = horizontal(label_.Alignment());
    align |= centreVertically_ ? Qt::AlignVCenter : Qt::AlignTop;
    const bool lines = text.contains(QLatin1Char('\n'));
    p.drawText(rect(), static_cast<int>(lines ? align : align | Qt::TextSingleLine), text);
}

} // namespace zelk::qt
