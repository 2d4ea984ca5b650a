/*
 * Moves a volume bar by one step, adding in 64 bits so that a huge step cannot overflow int before
 * ClampToInt narrows the result.
 */
#include "playback/VolumeStep.h"

#include <cstdint>

#include "core/VolumeScale.h"
#include "playback/BarPointer.h"
#include "toolkit/Choices.h"

namespace zelk {

void StepBarUp(TGauge& bar, int step) {
    const int v = bar.Progress();
    if (v < FullVolume) bar.SetProgress(ClampToInt(std::int64_t{v} + step));
}

void StepBarDown(TGauge& bar, int step) {
    const int v = bar.Progress();
    if (v > 0) bar.SetProgress(ClampToInt(std::int64_t{v} - step));
}

} // namespace zelk
