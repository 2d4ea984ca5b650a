/*
 * Translates between virtual-key codes and X11 keysyms. Runs of consecutive codes (letters,
 * digits, pad digits, function keys) are shifted by arithmetic, and other keys go through kKeys,
 * which both directions read. The two are not exact inverses: several keysyms can lead to one
 * virtual key, and some are accepted only on the way back.
 */
#include "backends/linux/X11KeySyms.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <utility>

#include "platform/KeyCodes.h"
#include "platform/KeyPlaces.h"

namespace zelk::linux_backend {
namespace {

// Keys outside the ranges below; for a virtual key every keysym listed is its.
constexpr std::pair<int, std::uint32_t> kKeys[] = {
    {vk::Back, XK_BackSpace},
    {vk::Tab, XK_Tab},
    {vk::Tab, XK_ISO_Left_Tab},
    {vk::Clear, XK_Clear},
    {vk::Return, XK_Return},
    {vk::Return, XK_KP_Enter},
    {vk::Shift, XK_Shift_L},
    {vk::Shift, XK_Shift_R},
    {vk::Control, XK_Control_L},
    {vk::Control, XK_Control_R},
    {vk::Menu, XK_Alt_L},
    {vk::Menu, XK_Alt_R},
    {vk::Pause, XK_Pause},
    {vk::CapsLock, XK_Caps_Lock},
    {vk::Escape, XK_Escape},
    {vk::Space, XK_space},
    {vk::Prior, XK_Prior},
    {vk::Next, XK_Next},
    {vk::End, XK_End},
    {vk::Home, XK_Home},
    {vk::Left, XK_Left},
    {vk::Up, XK_Up},
    {vk::Right, XK_Right},
    {vk::Down, XK_Down},
    {vk::Print, XK_Print},
    {vk::Insert, XK_Insert},
    {vk::Delete, XK_Delete},
    {vk::SuperLeft, XK_Super_L},
    {vk::SuperRight, XK_Super_R},
    {vk::Apps, XK_Menu},
    {vk::Multiply, XK_KP_Multiply},
    {vk::Add, XK_KP_Add},
    {vk::Subtract, XK_KP_Subtract},
    {vk::Decimal, XK_KP_Decimal},
    {vk::Divide, XK_KP_Divide},
    {vk::NumLock, XK_Num_Lock},
    {vk::ScrollLock, XK_Scroll_Lock},
    {vk::VolumeMute, XF86XK_AudioMute},
    {vk::VolumeDown, XF86XK_AudioLowerVolume},
    {vk::VolumeUp, XF86XK_AudioRaiseVolume},
    {vk::MediaNext, XF86XK_AudioNext},
    {vk::MediaPrevious, XF86XK_AudioPrev},
    {vk::MediaStop, XF86XK_AudioStop},
    {vk::MediaPlayPause, XF86XK_AudioPlay},
    {vk::MediaPlayPause, XF86XK_AudioPause},
    {vk::Semicolon, XK_semicolon},
    {vk::Equal, XK_equal},
    {vk::Comma, XK_comma},
    {vk::Minus, XK_minus},
    {vk::Period, XK_period},
    {vk::Slash, XK_slash},
    {vk::Grave, XK_grave},
    {vk::BracketLeft, XK_bracketleft},
    {vk::Backslash, XK_backslash},
    {vk::BracketRight, XK_bracketright},
    {vk::Apostrophe, XK_apostrophe},
};

} // namespace

// Ranges are tried before the table. 'C' lies 2 past 'A' and so gives XK_a + 2, which is XK_c;
// only the lower-case keysym is returned, though virtualKeyOfKeySym takes both cases.
std::vector<std::uint32_t> keySymsOfVirtualKey(int code) {
    if (vk::isLetter(code)) return {static_cast<std::uint32_t>(XK_a + (code - 'A'))};
    if (vk::isDigit(code)) return {static_cast<std::uint32_t>(XK_0 + (code - '0'))};
    // The pad's digits with Num Lock on.
    if (vk::isNumpadDigit(code))
        return {static_cast<std::uint32_t>(XK_KP_0 + (code - vk::Numpad0))};
    if (vk::isFunctionKey(code)) return {static_cast<std::uint32_t>(XK_F1 + (code - vk::F1))};
    // The whole table is read because a key can have several rows. Their order is the order of the
    // result, so Tab gives XK_Tab and then XK_ISO_Left_Tab; a code without a row gives an empty
    // list.
    std::vector<std::uint32_t> out;
    for (auto [c, sym] : kKeys)
        if (c == code) out.push_back(sym);
    return out;
}

// X key codes start at 8, so a result of 0 cannot be mistaken for a key.
std::uint8_t x11KeyCodeByPlace(int code) {
    // Only letters and digits: the other keys of the block are found by keysym.
    if (!vk::isLetter(code) && !vk::isDigit(code)) return 0;
    return platform::placeOfVirtualKey(code);
}

int virtualKeyOfKeySym(std::uint32_t sym) {
    if (sym >= XK_a && sym <= XK_z) return 'A' + static_cast<int>(sym - XK_a);
    if (sym >= XK_A && sym <= XK_Z) return 'A' + static_cast<int>(sym - XK_A);
    if (sym >= XK_0 && sym <= XK_9) return '0' + static_cast<int>(sym - XK_0);
    if (sym >= XK_KP_0 && sym <= XK_KP_9) return vk::Numpad0 + static_cast<int>(sym - XK_KP_0);
    // XK_F1 to XK_F24 are consecutive: XK_F5 is 4 past XK_F1 and gives vk::F1 + 4.
    if (sym >= XK_F1 && sym <= XK_F24) return vk::F1 + static_cast<int>(sym - XK_F1);
    // The pad's navigation keys with Num Lock off are the keys they stand for.
    switch (sym) {
    // Keep these out of kKeys, which keySymsOfVirtualKey reads too: with a row for XK_KP_Home,
    // registering Home as a hot key would also grab the pad's 7.
    case XK_KP_Home:
        return vk::Home;
    case XK_KP_Left:
        return vk::Left;
    case XK_KP_Up:
        return vk::Up;
    case XK_KP_Right:
        return vk::Right;
    case XK_KP_Down:
        return vk::Down;
    case XK_KP_Prior:
        return vk::Prior;
    case XK_KP_Next:
        return vk::Next;
    case XK_KP_End:
        return vk::End;
    case XK_KP_Begin:
        return vk::Clear;
    case XK_KP_Insert:
        return vk::Insert;
    case XK_KP_Delete:
        return vk::Delete;
    default:
        break;
    }
    // Each keysym has one row, so the first match is the only one; XK_Return and XK_KP_Enter both
    // come back as vk::Return.
    for (auto [code, s] : kKeys)
        if (s == sym) return code;
    return 0;
}

} // namespace zelk::linux_backend
