/*
 * Draws the bar and keeps the painted fill width in shownFill_, so that a value change can be
 * compared with what is on screen. Other changes, and values arriving before the first paint, take
 * the base class's path.
 */
#include "backends/qt/GaugeWidget.h"

#include <QPainter>

#include <algorithm>

#include "backends/qt/QtColors.h"
#include "backends/qt/Style.h"
#include "toolkit/Choices.h"

namespace zelk::qt {

GaugeWidget::GaugeWidget(TGauge& gauge, FormContext& ctx, QWidget* parent)
    : ControlWidget(gauge, ctx, parent), gauge_(gauge) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GaugeWidget::controlChanged(Prop what) {
    if (what != Prop::Value || shownFill_ < 0) {
        ControlWidget::controlChanged(what);
        return;
    }
    const int fill = fillWidth();
    if (fill == shownFill_) return;
    const int from = std::min(fill, shownFill_), to = std::max(fill, shownFill_);
    // The inner columns between the old and the new end of the fill.
    update(QRect(1 + from, 1, to - from, std::max(0, height() - 2)));
    shownFill_ = fill;
}

int GaugeWidget::fillWidth() const {
    const long long range = static_cast<long long>(gauge_.MaxValue()) - gauge_.MinValue();
    const int inner = std::max(0, width() - 2);
    if (range <= 0) return 0;
    const long long done = static_cast<long long>(gauge_.Progress()) - gauge_.MinValue();
    // Multiplies before dividing, in long long, and drops the fraction: 102 pixels wide, range 0
    // to 200, progress 51 gives 100 * 51 / 200 = 25.
    return static_cast<int>(inner * done / range);
}

void GaugeWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    shownFill_ = fillWidth();
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    p.fillRect(rect(), toQColor(gauge_.BackColor()));
    if (!gauge_.Enabled()) p.setOpacity(0.45);
    p.fillRect(QRect(inner.left(), inner.top(), shownFill_, inner.height()),
               toQColor(gauge_.ForeColor()));
    p.setOpacity(gauge_.Enabled() ? 1.0 : 0.6);
    p.setPen(style::kFrame);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace zelk::qt
