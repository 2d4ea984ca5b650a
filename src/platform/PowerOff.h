#pragma once

namespace zelk::platform {

// Switches the computer off.
class PowerOff {
public:
    virtual ~PowerOff() = default;

    // Asks the system to power off and returns at once: no answer is awaited
    // and a refusal is not reported.
    virtual void powerOff() = 0;
};

} // namespace zelk::platform
