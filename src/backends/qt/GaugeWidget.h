#pragma once
#include "backends/qt/ControlWidget.h"

namespace zelk {
class TGauge;
}

namespace zelk::qt {

// A bar: the back colour, filled with the fore colour up to the value's share
// of the range, in a thin golden frame; dimmed while disabled.
class GaugeWidget : public ControlWidget {
public:
    GaugeWidget(TGauge& gauge, FormContext& ctx, QWidget* parent);
    // Width of the filled part, in pixels inside the frame.
    int fillWidth() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TGauge& gauge_;
};

} // namespace zelk::qt
