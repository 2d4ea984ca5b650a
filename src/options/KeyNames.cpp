#include "options/KeyNames.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/KeyNames.h"
#include "toolkit/StrToInt.h"

namespace zelk {

namespace {

constexpr std::pair<int, const char*> kNamed[] = {
    {8, "BkSp"},  {9, "Tab"},    {13, "Enter"}, {27, "Esc"},  {32, "Space"},
    {33, "PgUp"}, {34, "PgDn"},  {35, "End"},   {36, "Home"}, {37, "Left"},
    {38, "Up"},   {39, "Right"}, {40, "Down"},  {45, "Ins"},  {46, "Del"},
};

} // namespace

std::string KeyName(int code, const platform::KeyNames* keyboard) {
    for (auto [c, name] : kNamed)
        if (c == code) return name;
    if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
    if (code >= 'A' && code <= 'Z') return std::string(1, static_cast<char>(code));
    // The keypad digits read as the main ones.
    if (code >= 96 && code <= 105) return std::string(1, static_cast<char>('0' + code - 96));
    if (code >= 112 && code <= 135) return "F" + std::to_string(code - 111);
    return keyboard ? keyboard->keyName(code) : std::string();
}

std::optional<int> BindingCode(std::string_view text) {
    if (auto whole = TryStrToInt(text)) return whole;
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    value = std::trunc(value);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace zelk
