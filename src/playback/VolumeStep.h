#pragma once

namespace zelk {

class TGauge;

// One step of a volume bar: nothing once the bar stands at its end, else the
// bar clamps the new value. The bar's change event applies the level.
void StepBarUp(TGauge& bar, int step);
void StepBarDown(TGauge& bar, int step);

} // namespace zelk
