#include "backends/qt/VirtualKeys.h"

#include <utility>

namespace zelk::qt {
namespace {

// Keys that map both ways; for a virtual key the first Qt key listed wins.
constexpr std::pair<int, int> kBothWays[] = {
    {Qt::Key_Cancel, 3},
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Select, 41},
    {Qt::Key_Printer, 42},
    {Qt::Key_Execute, 43},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},
    {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},
    {Qt::Key_Sleep, 95},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Back, 166},
    {Qt::Key_Forward, 167},
    {Qt::Key_Refresh, 168},
    {Qt::Key_Stop, 169},
    {Qt::Key_Search, 170},
    {Qt::Key_Favorites, 171},
    {Qt::Key_HomePage, 172},
    {Qt::Key_VolumeMute, 173},
    {Qt::Key_VolumeDown, 174},
    {Qt::Key_VolumeUp, 175},
    {Qt::Key_MediaNext, 176},
    {Qt::Key_MediaPrevious, 177},
    {Qt::Key_MediaStop, 178},
    {Qt::Key_MediaTogglePlayPause, 179},
    {Qt::Key_LaunchMail, 180},
    {Qt::Key_LaunchMedia, 181},
    {Qt::Key_Launch0, 182},
    {Qt::Key_Launch1, 183},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222},
    // Only from Qt: other names of the same keys.
    {Qt::Key_Backtab, 9},
    {Qt::Key_Enter, 13},
    {Qt::Key_Meta, 91},
    {Qt::Key_AltGr, 18},
    {Qt::Key_MediaPlay, 179},
    {Qt::Key_MediaPause, 179},
};

// Shifted symbols (US layout) and the key they are typed with.
constexpr std::pair<int, int> kShifted[] = {
    {Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},         {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},     {Qt::Key_Percent, '5'},    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},  {Qt::Key_Asterisk, '8'},   {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'}, {Qt::Key_Colon, 186},      {Qt::Key_Plus, 187},
    {Qt::Key_Less, 188},       {Qt::Key_Underscore, 189}, {Qt::Key_Greater, 190},
    {Qt::Key_Question, 191},   {Qt::Key_AsciiTilde, 192}, {Qt::Key_BraceLeft, 219},
    {Qt::Key_Bar, 220},        {Qt::Key_BraceRight, 221}, {Qt::Key_QuoteDbl, 222},
};

// Number-pad operators: Qt key and pad code.
constexpr std::pair<int, int> kKeypadOps[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Slash, 111}, {Qt::Key_Comma, 110},
};

// X11 key codes of the main block (evdev code + 8), by place on the keyboard,
// for layouts whose letters Qt reports as other characters.
int virtualKeyFromX11Code(quint32 code) {
    static constexpr char kDigits[] = "1234567890"; // 10..19
    static constexpr char kTopRow[] = "QWERTYUIOP"; // 24..33
    static constexpr char kHomeRow[] = "ASDFGHJKL"; // 38..46
    static constexpr char kBottomRow[] = "ZXCVBNM"; // 52..58
    if (code >= 10 && code <= 19) return kDigits[code - 10];
    if (code >= 24 && code <= 33) return kTopRow[code - 24];
    if (code >= 38 && code <= 46) return kHomeRow[code - 38];
    if (code >= 52 && code <= 58) return kBottomRow[code - 52];
    switch (code) {
    case 20:
        return 189;
    case 21:
        return 187;
    case 34:
        return 219;
    case 35:
        return 221;
    case 47:
        return 186;
    case 48:
        return 222;
    case 49:
        return 192;
    case 51:
        return 220;
    case 59:
        return 188;
    case 60:
        return 190;
    case 61:
        return 191;
    default:
        return 0;
    }
}

} // namespace

int virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
        for (auto [key, vk] : kKeypadOps)
            if (key == qtKey) return vk;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    for (auto [key, vk] : kBothWays)
        if (key == qtKey) return vk;
    for (auto [key, vk] : kShifted)
        if (key == qtKey) return vk;
    if (nativeScanCode != 0) return virtualKeyFromX11Code(nativeScanCode);
    return 0;
}

int qtKeyFromVirtualKey(int vk) {
    if (vk >= 'A' && vk <= 'Z') return vk;
    if (vk >= '0' && vk <= '9') return vk;
    if (vk >= 96 && vk <= 105) return Qt::Key_0 + (vk - 96);
    if (vk >= 112 && vk <= 135) return Qt::Key_F1 + (vk - 112);
    for (auto [key, code] : kKeypadOps)
        if (code == vk) return key;
    for (auto [key, code] : kBothWays)
        if (code == vk) return key;
    return 0;
}

bool isKeypadVirtualKey(int vk) {
    return vk >= 96 && vk <= 111 && vk != 108;
}

} // namespace zelk::qt
