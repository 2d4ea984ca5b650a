#pragma once
#include "app/MainMouseHandlers.h"

namespace zelk {

class TPlor;

// The wheel over the main window (volume or seek, as the options say) and the
// drag by its caption strip, which takes an attached list along.
class MainWindowMouse final : public MainMouseHandlers {
public:
    explicit MainWindowMouse(TPlor& plor) : plor_(plor) {}

    void WheelTurned(bool up) override;
    void CaptionPressed(TMouseButton button) override;

private:
    TPlor& plor_;
};

} // namespace zelk
