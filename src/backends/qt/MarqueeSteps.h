#pragma once
#include <algorithm>
#include <cstdint>

namespace zelk::qt {

// Where a scrolling caption stands: a pixel to the left every delay
// milliseconds since it started, repeating every period pixels. Shared by the
// widget's own timer and the X server's copies, so both show the same place.
struct MarqueeSteps {
    std::int64_t start = 0;
    int delay = 1;
    int period = 1;

    int offsetAt(std::int64_t now) const {
        const std::int64_t steps = std::max<std::int64_t>(0, now - start) / delay;
        return static_cast<int>(steps % period);
    }
    // Milliseconds from now to the next step.
    int untilNextStep(std::int64_t now) const {
        const std::int64_t into = std::max<std::int64_t>(0, now - start) % delay;
        return static_cast<int>(delay - into);
    }
};

} // namespace zelk::qt
