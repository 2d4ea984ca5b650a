#pragma once
#include <cstdint>

namespace zelk {

class TControl;
namespace platform {
class Desktop;
}

// A floating-point result cut toward zero into the int range (NaN gives 0).
int TruncToInt(double v);
// Milliseconds as a bar value: bars hold ints.
int ClampToInt(std::int64_t v);

// The bar value under horizontal client pixel x: x / width * maximum in
// floating point, cut toward zero. The bar clamps it when it is set.
int BarValueAt(int x, int width, int maximum);

// The pointer's horizontal position in the control's client pixels, read now.
int PointerClientX(const TControl& control, const platform::Desktop& desktop);

} // namespace zelk
