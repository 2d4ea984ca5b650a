/*
 * Translates key codes between Qt and Windows numbering by walking small constant tables, with
 * arithmetic for function keys and pad digits, whose codes run in sequence on both sides. The two
 * directions are not exact inverses: several Qt keys can share one virtual key, so Key_Enter goes
 * in as vk::Return and comes out as Key_Return. The pad is lost on the way back as well, since Qt
 * expresses it as a modifier; isKeypadVirtualKey lets a caller restore it.
 */
#include "backends/qt/VirtualKeys.h"

#include <utility>

#include "platform/KeyCodes.h"
#include "platform/KeyPlaces.h"

namespace zelk::qt {
namespace {

// Keys that map both ways; for a virtual key the first Qt key listed wins.
constexpr std::pair<int, int> kBothWays[] = {
    {Qt::Key_Cancel, vk::Cancel},
    {Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Clear, vk::Clear},
    {Qt::Key_Return, vk::Return},
    {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Menu},
    {Qt::Key_Pause, vk::Pause},
    {Qt::Key_CapsLock, vk::CapsLock},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next},
    {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
    {Qt::Key_Select, vk::Select},
    {Qt::Key_Printer, vk::Printer},
    {Qt::Key_Execute, vk::Execute},
    {Qt::Key_Print, vk::Print},
    {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Help, vk::Help},
    {Qt::Key_Super_L, vk::SuperLeft},
    {Qt::Key_Super_R, vk::SuperRight},
    {Qt::Key_Menu, vk::Apps},
    {Qt::Key_Sleep, vk::Sleep},
    {Qt::Key_NumLock, vk::NumLock},
    {Qt::Key_ScrollLock, vk::ScrollLock},
    {Qt::Key_Back, vk::BrowserBack},
    {Qt::Key_Forward, vk::BrowserForward},
    {Qt::Key_Refresh, vk::BrowserRefresh},
    {Qt::Key_Stop, vk::BrowserStop},
    {Qt::Key_Search, vk::BrowserSearch},
    {Qt::Key_Favorites, vk::BrowserFavorites},
    {Qt::Key_HomePage, vk::BrowserHome},
    {Qt::Key_VolumeMute, vk::VolumeMute},
    {Qt::Key_VolumeDown, vk::VolumeDown},
    {Qt::Key_VolumeUp, vk::VolumeUp},
    {Qt::Key_MediaNext, vk::MediaNext},
    {Qt::Key_MediaPrevious, vk::MediaPrevious},
    {Qt::Key_MediaStop, vk::MediaStop},
    {Qt::Key_MediaTogglePlayPause, vk::MediaPlayPause},
    {Qt::Key_LaunchMail, vk::LaunchMail},
    {Qt::Key_LaunchMedia, vk::LaunchMedia},
    {Qt::Key_Launch0, vk::LaunchApp1},
    {Qt::Key_Launch1, vk::LaunchApp2},
    {Qt::Key_Semicolon, vk::Semicolon},
    {Qt::Key_Equal, vk::Equal},
    {Qt::Key_Comma, vk::Comma},
    {Qt::Key_Minus, vk::Minus},
    {Qt::Key_Period, vk::Period},
    {Qt::Key_Slash, vk::Slash},
    {Qt::Key_QuoteLeft, vk::Grave},
    {Qt::Key_BracketLeft, vk::BracketLeft},
    {Qt::Key_Backslash, vk::Backslash},
    {Qt::Key_BracketRight, vk::BracketRight},
    {Qt::Key_Apostrophe, vk::Apostrophe},
    // Only from Qt: other names of the same keys.
    {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Meta, vk::SuperLeft},
    {Qt::Key_AltGr, vk::Menu},
    {Qt::Key_MediaPlay, vk::MediaPlayPause},
    {Qt::Key_MediaPause, vk::MediaPlayPause},
};

// Shifted symbols (US layout) and the key they are typed with.
constexpr std::pair<int, int> kShifted[] = {
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Colon, vk::Semicolon},
    {Qt::Key_Plus, vk::Equal},
    {Qt::Key_Less, vk::Comma},
    {Qt::Key_Underscore, vk::Minus},
    {Qt::Key_Greater, vk::Period},
    {Qt::Key_Question, vk::Slash},
    {Qt::Key_AsciiTilde, vk::Grave},
    {Qt::Key_BraceLeft, vk::BracketLeft},
    {Qt::Key_Bar, vk::Backslash},
    {Qt::Key_BraceRight, vk::BracketRight},
    {Qt::Key_QuoteDbl, vk::Apostrophe},
};

// Number-pad operators: Qt key and pad code.
constexpr std::pair<int, int> kKeypadOps[] = {
    {Qt::Key_Asterisk, vk::Multiply}, {Qt::Key_Plus, vk::Add},     {Qt::Key_Minus, vk::Subtract},
    {Qt::Key_Period, vk::Decimal},    {Qt::Key_Slash, vk::Divide}, {Qt::Key_Comma, vk::Decimal},
};

} // namespace

// The tests run from the most specific to the least. Pad keys come first, because Qt gives a pad 7
// the same key as the 7 above the letters and tells them apart by the modifier. The physical place
// comes last, so it decides just for keys that no earlier test knows.
int virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
    if (modifiers & Qt::KeypadModifier) {
        // Pad 7 is Key_7 with the modifier: 96 + 7 = 103. A pad key found neither here nor in
        // kKeypadOps, such as Enter or an arrow, falls through to the common tables.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vk::Numpad0 + (qtKey - Qt::Key_0);
        for (auto [key, code] : kKeypadOps)
            if (key == qtKey) return code;
    }
    // Qt and Windows both number letters and digits by their ASCII capitals and digits, so A is 65
    // on either side.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vk::F1 + (qtKey - Qt::Key_F1);
    for (auto [key, code] : kBothWays)
        if (key == qtKey) return code;
    // An exclamation mark arrives as Key_Exclam, yet the key it is typed with is 1.
    for (auto [key, code] : kShifted)
        if (key == qtKey) return code;
    if (nativeScanCode != 0) return platform::virtualKeyAtPlace(nativeScanCode);
    return 0;
}

// The first match in a table wins, so its order matters: vk::Decimal yields Key_Period, as that is
// listed before Key_Comma. kShifted is not consulted, because its codes belong to the plain keys.
int qtKeyFromVirtualKey(int code) {
    if (vk::isLetter(code) || vk::isDigit(code)) return code;
    if (vk::isNumpadDigit(code)) return Qt::Key_0 + (code - vk::Numpad0);
    if (vk::isFunctionKey(code)) return Qt::Key_F1 + (code - vk::F1);
    for (auto [key, c] : kKeypadOps)
        if (c == code) return key;
    for (auto [key, c] : kBothWays)
        if (c == code) return key;
    return 0;
}

bool isKeypadVirtualKey(int code) {
    // Separator lies inside the range but has no entry in kKeypadOps, so it is left out.
    return code >= vk::Numpad0 && code <= vk::Divide && code != vk::Separator;
}

} // namespace zelk::qt
