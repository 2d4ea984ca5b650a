#pragma once
#include <cstdint>

#include "platform/KeyCodes.h" // the key codes of key events, vk::

namespace zelk {

// Colours are 0x00BBGGRR, as stored in the settings file.
using TColor = std::int32_t;
constexpr TColor RGB(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}
constexpr TColor clBlack = 0x000000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clNone = 0x1FFFFFFF;

enum class TMouseButton { Left, Right, Middle };

// Modifier flags of a key or mouse event.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;

enum class TCursor { Default, HandPoint };

} // namespace zelk
