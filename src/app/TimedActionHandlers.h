#pragma once

namespace zelk {

// The timed action: the alarm's check at each tick of Sleep, and the power-off
// it may run.
class TimedActionHandlers {
public:
    virtual ~TimedActionHandlers() = default;
    virtual void SleepTick() = 0;
    // Asks as the exit does, then switches the computer off and exits.
    virtual void PowerOff() = 0;
};

} // namespace zelk
