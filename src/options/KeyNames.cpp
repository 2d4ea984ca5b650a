/*
 * Turns key codes into names to show, and the text of a code field back into a code.
 */
#include "options/KeyNames.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/KeyboardNames.h"
#include "platform/ShortKeyNames.h"
#include "toolkit/StrToInt.h"

namespace zelk {

std::string KeyName(int code, const platform::KeyboardNames* keyboard) {
    if (std::string own = platform::playerKeyName(code); !own.empty()) return own;
    return keyboard ? keyboard->keyName(code) : std::string();
}

std::optional<int> BindingCode(std::string_view text) {
    if (auto whole = TryStrToInt(text)) return whole;
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    double value = 0;
    // from_chars skips no leading blanks, hence the loop, and accepts "inf" and "nan", hence
    // isfinite.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    value = std::trunc(value);
    // Tested before the cast, which is undefined outside int; "65.9" is 65 by now.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace zelk
