#pragma once
#include <cstdint>

#include "platform/KeyCodes.h"

namespace zelk::platform {

// A key of the main block by its place on a PC keyboard: its X11 key code
// (evdev code + 8) and the virtual key a US keyboard has there. Layouts whose
// letters are other characters still find a key by its place.
struct KeyPlace {
    std::uint8_t x11Code;
    int virtualKey;
};

inline constexpr KeyPlace kKeyPlaces[] = {
    {10, '1'},
    {11, '2'},
    {12, '3'},
    {13, '4'},
    {14, '5'},
    {15, '6'},
    {16, '7'},
    {17, '8'},
    {18, '9'},
    {19, '0'},
    {20, vk::Minus},
    {21, vk::Equal},
    {24, 'Q'},
    {25, 'W'},
    {26, 'E'},
    {27, 'R'},
    {28, 'T'},
    {29, 'Y'},
    {30, 'U'},
    {31, 'I'},
    {32, 'O'},
    {33, 'P'},
    {34, vk::BracketLeft},
    {35, vk::BracketRight},
    {38, 'A'},
    {39, 'S'},
    {40, 'D'},
    {41, 'F'},
    {42, 'G'},
    {43, 'H'},
    {44, 'J'},
    {45, 'K'},
    {46, 'L'},
    {47, vk::Semicolon},
    {48, vk::Apostrophe},
    {49, vk::Grave},
    {51, vk::Backslash},
    {52, 'Z'},
    {53, 'X'},
    {54, 'C'},
    {55, 'V'},
    {56, 'B'},
    {57, 'N'},
    {58, 'M'},
    {59, vk::Comma},
    {60, vk::Period},
    {61, vk::Slash},
};

// The virtual key at an X11 key code's place, or 0 outside the table.
constexpr int virtualKeyAtPlace(std::uint32_t x11Code) {
    for (const KeyPlace& p : kKeyPlaces)
        if (p.x11Code == x11Code) return p.virtualKey;
    return 0;
}

// The X11 key code of a virtual key's place, or 0 outside the table.
constexpr std::uint8_t placeOfVirtualKey(int virtualKey) {
    for (const KeyPlace& p : kKeyPlaces)
        if (p.virtualKey == virtualKey) return p.x11Code;
    return 0;
}

} // namespace zelk::platform
