#pragma once
#include <algorithm>
#include <cstdint>

#include "app/VolumeScale.h"

namespace zelk {

// The output level word of a bar value: the same level on both channels.
constexpr std::uint32_t LevelWord(int v) {
    const auto level = static_cast<std::uint32_t>(std::clamp(v, 0, FullVolume));
    return level + level * 65536u;
}

} // namespace zelk
