#pragma once
#include "toolkit/Types.h"

namespace zelk {

// What the mouse does over the main window outside its controls: the wheel,
// and a press on the caption strip that moves the window.
class MainMouseHandlers {
public:
    virtual ~MainMouseHandlers() = default;
    // One notch; up is away from the user.
    virtual void WheelTurned(bool up) = 0;
    virtual void CaptionPressed(TMouseButton button) = 0;
};

} // namespace zelk
