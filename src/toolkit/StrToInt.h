#pragma once
#include <optional>
#include <string_view>

namespace zelk {

// A whole 32-bit number: leading blanks, an optional sign, then decimal digits or hex digits
// after "$", "0x" or "0X". Hex runs up to 8 digits and wraps into the negative range, so
// "$FFFFFFFF" is -1. Anything after the digits, an empty text or an overflow gives nullopt.
std::optional<int> TryStrToInt(std::string_view text);

inline int StrToIntDef(std::string_view text, int def) {
    return TryStrToInt(text).value_or(def);
}

} // namespace zelk
