#pragma once
#include <algorithm>
#include <cstdint>

namespace zelk {

// Full volume on the player's scale: 0xFF46, never more per channel.
inline constexpr int FullVolume = 65350;
// The volume of a first start and of the "50%" preset.
inline constexpr int HalfVolume = FullVolume / 2;

// The output level word of a bar value: the same level on both channels.
constexpr std::uint32_t LevelWord(int v) {
    const auto level = static_cast<std::uint32_t>(std::clamp(v, 0, FullVolume));
    return level + level * 65536u;
}

// Both channels at full volume: what the output is left at when the player ends.
inline constexpr std::uint32_t FullOutputLevel = LevelWord(FullVolume);
static_assert(FullOutputLevel == 0xFF46FF46);

} // namespace zelk
