#include "app/Texts.h"
#include "app/Unit1.h"

namespace zelk {

// The device looks for an output and plays on by itself; the windows only say
// it once per loss. The box runs its own loop, so this tick may come again
// while it is open: the flag is set first.
void TPlor::ReportOutputLoss() {
    if (!Media.OutputLost()) {
        outputLossTold_ = false;
        return;
    }
    if (outputLossTold_) return;
    outputLossTold_ = true;
    App().ShowMessage(texts::OutputLost);
}

} // namespace zelk
