#pragma once
#include "backends/qt/ControlWidget.h"

namespace zelk {
class TGauge;
}

namespace zelk::qt {

// A bar: the back colour, filled with the fore colour up to the value's share
// of the range, in a thin golden frame; dimmed while disabled. A new value
// repaints only the columns whose fill changed, and nothing while the fill
// stays on the same pixel.
class GaugeWidget : public ControlWidget {
public:
    GaugeWidget(TGauge& gauge, FormContext& ctx, QWidget* parent);
    void controlChanged(Prop what) override;
    // Width of the filled part, in pixels inside the frame.
    int fillWidth() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TGauge& gauge_;
    // The fill on screen, or -1 before the first paint.
    int shownFill_ = -1;
};

} // namespace zelk::qt
