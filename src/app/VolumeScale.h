#pragma once

namespace zelk {

// Full volume on the player's scale: 0xFF46, never more per channel.
inline constexpr int FullVolume = 65350;

} // namespace zelk
