#pragma once
#include "app/MiniSwitchHandlers.h"

namespace zelk {

class TPlor;

// Puts the mini player in the main window's place, its volume bar set to the main one's.
class MiniPlayerSwitch final : public MiniSwitchHandlers {
public:
    explicit MiniPlayerSwitch(TPlor& plor) : plor_(plor) {}

    void SwitchToMini() override;

private:
    TPlor& plor_;
};

} // namespace zelk
