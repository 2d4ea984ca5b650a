#pragma once
#include <string>
#include <utility>

#include "platform/KeyCodes.h"

namespace zelk::platform {

// The player's own names: letters, digits, keypad digits as digits, F1-F24,
// the arrows and editing keys. They come before any name of the keyboard's.
inline constexpr std::pair<int, const char*> kPlayerKeyNames[] = {
    {vk::Back, "BkSp"},   {vk::Tab, "Tab"},    {vk::Return, "Enter"}, {vk::Escape, "Esc"},
    {vk::Space, "Space"}, {vk::Prior, "PgUp"}, {vk::Next, "PgDn"},    {vk::End, "End"},
    {vk::Home, "Home"},   {vk::Left, "Left"},  {vk::Up, "Up"},        {vk::Right, "Right"},
    {vk::Down, "Down"},   {vk::Insert, "Ins"}, {vk::Delete, "Del"},
};

// The player's own name of a key, or the empty text when it has none.
inline std::string playerKeyName(int code) {
    for (auto [c, name] : kPlayerKeyNames)
        if (c == code) return name;
    if (vk::isDigit(code) || vk::isLetter(code)) return std::string(1, static_cast<char>(code));
    // The keypad digits read as the main ones.
    if (vk::isNumpadDigit(code)) return std::string(1, static_cast<char>('0' + code - vk::Numpad0));
    if (vk::isFunctionKey(code)) return "F" + std::to_string(code - vk::F1 + 1);
    return {};
}

// Short names where the keyboard's own text would not fit a name box ("Toggle
// Media Play/Pause") or shows a symbol for lack of a name (the Windows keys).
inline constexpr std::pair<int, const char*> kShortKeyNames[] = {
    {vk::Cancel, "Break"},
    {vk::Clear, "Clear"},
    {vk::Shift, "Shift"},
    {vk::Control, "Ctrl"},
    {vk::Menu, "Alt"},
    {vk::CapsLock, "Caps"},
    {vk::Print, "PrtSc"},
    {vk::SuperLeft, "Win"},
    {vk::SuperRight, "Win"},
    {vk::Apps, "Menu"},
    {vk::Multiply, "Num *"},
    {vk::Add, "Num +"},
    {vk::Subtract, "Num -"},
    {vk::Decimal, "Num ."},
    {vk::Divide, "Num /"},
    {vk::NumLock, "NumLk"},
    {vk::ScrollLock, "ScrLk"},
    {vk::BrowserBack, "Back"},
    {vk::BrowserForward, "Fwd"},
    {vk::BrowserRefresh, "Refresh"},
    {vk::BrowserStop, "Halt"},
    {vk::BrowserSearch, "Search"},
    {vk::BrowserFavorites, "Favor."},
    {vk::BrowserHome, "WWW"},
    {vk::VolumeMute, "Mute"},
    {vk::VolumeDown, "Vol -"},
    {vk::VolumeUp, "Vol +"},
    {vk::MediaNext, "Next"},
    {vk::MediaPrevious, "Prev"},
    {vk::MediaStop, "Stop"},
    {vk::MediaPlayPause, "Play"},
    {vk::LaunchMail, "Mail"},
    {vk::LaunchMedia, "Media"},
    {vk::LaunchApp1, "App 1"},
    {vk::LaunchApp2, "App 2"},
};

// The short name of a key, or null when it has none.
constexpr const char* shortKeyName(int code) {
    for (auto [c, name] : kShortKeyNames)
        if (c == code) return name;
    return nullptr;
}

} // namespace zelk::platform
