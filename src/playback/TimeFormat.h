#pragma once
#include <cstdint>
#include <string>

namespace zelk {

// A track position as "hh:nn:ss" of a day: the fraction of a second is
// dropped and 24 hours or more start again at 00:00:00.
std::string FormatTrackTime(std::int64_t positionMs);

} // namespace zelk
