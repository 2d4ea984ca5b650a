#include "app/Texts.h"
#include "app/Unit1.h"

namespace zelk {

// The device looks for an output and plays on by itself; the windows only say
// it once per loss, counted by the device, so that a loss soon after one healed
// is said too. The box runs its own loop, so this tick may come again while it
// is open: the count is taken first.
void TPlor::ReportOutputLoss() {
    const std::uint64_t losses = Media.OutputLosses();
    if (losses == outputLossesTold_ || !Media.OutputLost()) return;
    outputLossesTold_ = losses;
    App().ShowMessage(texts::OutputLost);
}

} // namespace zelk
