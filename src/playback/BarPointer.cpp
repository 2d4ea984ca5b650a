/*
 * Turns pointer pixels and 64-bit milliseconds into the ints a bar holds, saturating at the ends
 * of the range where a plain cast would overflow.
 */
#include "playback/BarPointer.h"

#include <cmath>
#include <limits>

#include "platform/Desktop.h"
#include "toolkit/Control.h"

namespace zelk {

int TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Casting a double beyond the int range is undefined, so both ends return before the cast;
    // infinities end here too.
    if (v <= lo) return std::numeric_limits<int>::min();
    if (v >= hi) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(v));
}

int ClampToInt(std::int64_t v) {
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

int BarValueAt(int x, int width, int maximum) {
    // A bar without width has no point to click on.
    if (width <= 0) return 0;
    // The factor 1.0 forces floating point: x 50, width 200 and maximum 1000 give 250, where 50 /
    // 200 in ints would give 0.
    return TruncToInt(x * 1.0 / width * maximum);
}

int PointerClientX(const TControl& control, const platform::Desktop& desktop) {
    int left = 0, top = 0;
    control.ClientOrigin(left, top);
    return desktop.cursorPos().x - left;
}

} // namespace zelk
