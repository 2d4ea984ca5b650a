/*
 * Formats a position as clock text with integer arithmetic, taking a negative position as zero.
 */
#include "playback/TimeFormat.h"

#include <cstdio>

namespace zelk {

std::string FormatTrackTime(std::int64_t positionMs) {
    if (positionMs < 0) positionMs = 0;
    // 90061000 ms is 25 h 1 min 1 s and shows as 01:01:01.
    const auto hours = (positionMs / 3600000) % 24;
    const auto minutes = (positionMs / 60000) % 60;
    const auto seconds = (positionMs / 1000) % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(hours),
                  static_cast<int>(minutes), static_cast<int>(seconds));
    return text;
}

} // namespace zelk
