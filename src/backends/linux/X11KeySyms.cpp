#include "backends/linux/X11KeySyms.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <utility>

namespace zelk::linux_backend {
namespace {

// Keys outside the ranges below; for a virtual key every keysym listed is its.
constexpr std::pair<int, std::uint32_t> kKeys[] = {
    {8, XK_BackSpace},
    {9, XK_Tab},
    {9, XK_ISO_Left_Tab},
    {12, XK_Clear},
    {13, XK_Return},
    {13, XK_KP_Enter},
    {16, XK_Shift_L},
    {16, XK_Shift_R},
    {17, XK_Control_L},
    {17, XK_Control_R},
    {18, XK_Alt_L},
    {18, XK_Alt_R},
    {19, XK_Pause},
    {20, XK_Caps_Lock},
    {27, XK_Escape},
    {32, XK_space},
    {33, XK_Prior},
    {34, XK_Next},
    {35, XK_End},
    {36, XK_Home},
    {37, XK_Left},
    {38, XK_Up},
    {39, XK_Right},
    {40, XK_Down},
    {44, XK_Print},
    {45, XK_Insert},
    {46, XK_Delete},
    {91, XK_Super_L},
    {92, XK_Super_R},
    {93, XK_Menu},
    {106, XK_KP_Multiply},
    {107, XK_KP_Add},
    {109, XK_KP_Subtract},
    {110, XK_KP_Decimal},
    {111, XK_KP_Divide},
    {144, XK_Num_Lock},
    {145, XK_Scroll_Lock},
    {173, XF86XK_AudioMute},
    {174, XF86XK_AudioLowerVolume},
    {175, XF86XK_AudioRaiseVolume},
    {176, XF86XK_AudioNext},
    {177, XF86XK_AudioPrev},
    {178, XF86XK_AudioStop},
    {179, XF86XK_AudioPlay},
    {179, XF86XK_AudioPause},
    {186, XK_semicolon},
    {187, XK_equal},
    {188, XK_comma},
    {189, XK_minus},
    {190, XK_period},
    {191, XK_slash},
    {192, XK_grave},
    {219, XK_bracketleft},
    {220, XK_backslash},
    {221, XK_bracketright},
    {222, XK_apostrophe},
};

} // namespace

std::vector<std::uint32_t> keySymsOfVirtualKey(int vk) {
    if (vk >= 'A' && vk <= 'Z') return {static_cast<std::uint32_t>(XK_a + (vk - 'A'))};
    if (vk >= '0' && vk <= '9') return {static_cast<std::uint32_t>(XK_0 + (vk - '0'))};
    // The pad's digits with Num Lock on.
    if (vk >= 96 && vk <= 105) return {static_cast<std::uint32_t>(XK_KP_0 + (vk - 96))};
    if (vk >= 112 && vk <= 135) return {static_cast<std::uint32_t>(XK_F1 + (vk - 112))};
    std::vector<std::uint32_t> out;
    for (auto [code, sym] : kKeys)
        if (code == vk) out.push_back(sym);
    return out;
}

std::uint8_t x11KeyCodeByPlace(int vk) {
    static constexpr const char* kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr std::uint8_t kFirstCode[] = {10, 24, 38, 52};
    for (int row = 0; row < 4; ++row)
        for (int i = 0; kRows[row][i]; ++i)
            if (kRows[row][i] == vk) return static_cast<std::uint8_t>(kFirstCode[row] + i);
    return 0;
}

int virtualKeyOfKeySym(std::uint32_t sym) {
    if (sym >= XK_a && sym <= XK_z) return 'A' + static_cast<int>(sym - XK_a);
    if (sym >= XK_A && sym <= XK_Z) return 'A' + static_cast<int>(sym - XK_A);
    if (sym >= XK_0 && sym <= XK_9) return '0' + static_cast<int>(sym - XK_0);
    if (sym >= XK_KP_0 && sym <= XK_KP_9) return 96 + static_cast<int>(sym - XK_KP_0);
    if (sym >= XK_F1 && sym <= XK_F24) return 112 + static_cast<int>(sym - XK_F1);
    // The pad's navigation keys with Num Lock off are the keys they stand for.
    switch (sym) {
    case XK_KP_Home:
        return 36;
    case XK_KP_Left:
        return 37;
    case XK_KP_Up:
        return 38;
    case XK_KP_Right:
        return 39;
    case XK_KP_Down:
        return 40;
    case XK_KP_Prior:
        return 33;
    case XK_KP_Next:
        return 34;
    case XK_KP_End:
        return 35;
    case XK_KP_Begin:
        return 12;
    case XK_KP_Insert:
        return 45;
    case XK_KP_Delete:
        return 46;
    default:
        break;
    }
    for (auto [code, s] : kKeys)
        if (s == sym) return code;
    return 0;
}

} // namespace zelk::linux_backend
