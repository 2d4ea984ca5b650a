#pragma once

// Virtual-key codes, as the settings file stores them. Letters and digits are
// their own upper-case ASCII codes ('A'..'Z', '0'..'9').
namespace zelk::vk {

constexpr int Cancel = 3, Back = 8, Tab = 9, Clear = 12, Return = 13, Shift = 16, Control = 17,
              Menu = 18, Pause = 19, CapsLock = 20, Escape = 27, Space = 32, Prior = 33, Next = 34,
              End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Select = 41,
              Printer = 42, Execute = 43, Print = 44, Insert = 45, Delete = 46, Help = 47;

constexpr int SuperLeft = 91, SuperRight = 92, Apps = 93, Sleep = 95;

// The number pad: digits 0..9, then its operators (108, the separator, has no key here).
constexpr int Numpad0 = 96, Numpad9 = 105, Multiply = 106, Add = 107, Separator = 108,
              Subtract = 109, Decimal = 110, Divide = 111;

constexpr int F1 = 112, F24 = 135;

constexpr int NumLock = 144, ScrollLock = 145;

constexpr int BrowserBack = 166, BrowserForward = 167, BrowserRefresh = 168, BrowserStop = 169,
              BrowserSearch = 170, BrowserFavorites = 171, BrowserHome = 172, VolumeMute = 173,
              VolumeDown = 174, VolumeUp = 175, MediaNext = 176, MediaPrevious = 177,
              MediaStop = 178, MediaPlayPause = 179, LaunchMail = 180, LaunchMedia = 181,
              LaunchApp1 = 182, LaunchApp2 = 183;

// The punctuation keys, by their unshifted character on a US keyboard.
constexpr int Semicolon = 186, Equal = 187, Comma = 188, Minus = 189, Period = 190, Slash = 191,
              Grave = 192, BracketLeft = 219, Backslash = 220, BracketRight = 221, Apostrophe = 222;

constexpr bool isLetter(int code) {
    return code >= 'A' && code <= 'Z';
}
constexpr bool isDigit(int code) {
    return code >= '0' && code <= '9';
}
constexpr bool isNumpadDigit(int code) {
    return code >= Numpad0 && code <= Numpad9;
}
constexpr bool isFunctionKey(int code) {
    return code >= F1 && code <= F24;
}

} // namespace zelk::vk
