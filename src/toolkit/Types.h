#pragma once
#include <cstdint>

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

// Virtual-key codes as the settings file stores them.
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19,
              Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37,
              Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, F1 = 112;
} // namespace vk

} // namespace zelk
