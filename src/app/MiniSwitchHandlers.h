#pragma once

namespace zelk {

// Switching from the main window to the mini player.
class MiniSwitchHandlers {
public:
    virtual ~MiniSwitchHandlers() = default;
    virtual void SwitchToMini() = 0;
};

} // namespace zelk
