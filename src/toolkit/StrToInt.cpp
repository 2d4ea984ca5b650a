/*
 * Parses a number in one pass over the text: blanks, sign, base prefix, then digits gathered into
 * a 64-bit value that is checked against a limit chosen by base and sign.
 */
#include "toolkit/StrToInt.h"

#include <cstdint>

namespace zelk {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int> TryStrToInt(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';

    bool hex = false;
    if (pos < text.size() && text[pos] == '$') {
        hex = true;
        ++pos;
    } else if (pos + 1 < text.size() && text[pos] == '0' &&
               (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        hex = true;
        pos += 2;
    }
    // Nothing is left for digits, as in "", "-" or "0x".
    if (pos == text.size()) return std::nullopt;

    std::uint64_t value = 0;
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; pos < text.size(); ++pos) {
        const int digit = hex ? hexDigit(text[pos])
                              : (text[pos] >= '0' && text[pos] <= '9' ? text[pos] - '0' : -1);
        if (digit < 0) return std::nullopt;
        // value is at most 0xFFFFFFFF before this step, so times 16 plus 15 cannot overflow 64
        // bits.
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        if (value > limit) return std::nullopt;
    }
    auto result = static_cast<std::uint32_t>(value);
    // Negating as unsigned avoids signed overflow: "-2147483648" gives 0x80000000, which negates
    // to itself and becomes the lowest int.
    if (negative) result = 0u - result;
    return static_cast<std::int32_t>(result);
}

} // namespace zelk
