/*
 * Turns the raw bytes of a tag text into UTF-8 and takes the track number out of such a text. The
 * decoders share one path: stop at the first NUL, convert character by character through the
 * helpers below, then trim. Malformed input never fails a call; it costs replacement characters at
 * worst. No state is kept between calls.
 */
#include "backends/tags/TagText.h"

#include <cstdint>

namespace zelk::tags {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The lead byte tells the length and each later byte carries six bits: U+00E9 becomes C3 A9.
// Callers must filter out surrogates first, as nothing here rejects them.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at the start of `s`, 0 if there is none.
std::size_t utf8SequenceAt(std::string_view s) {
    // Reads the first byte unchecked, so `s` must not be empty; both callers loop only while bytes
    // remain.
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return 1;
    std::size_t n = 0;
    char32_t c = 0;
    // C0 and C1 are left out because they could only start overlong forms of ASCII, so the check
    // further down needs no two-byte case.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        c = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        c = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        c = b0 & 0x07u;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3Fu);
    }
    // The bit pattern alone is not enough: E0 80 AF decodes to 0x2F, which belongs in one byte,
    // and ED A0 80 to the surrogate 0xD800.
    const bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

std::string_view untilNul(std::string_view s) {
    // Without a NUL, find gives npos and substr keeps the whole view.
    return s.substr(0, s.find('\0'));
}

std::string trimmed(std::string s) {
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    return s;
}

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8SequenceAt(s.substr(i));
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string latin1(std::string_view s) {
    std::string out;
    for (const char ch : s)
        appendUtf8(out, static_cast<unsigned char>(ch));
    return out;
}

} // namespace

std::string Utf8Text(std::string_view bytes) {
    const std::string_view s = untilNul(bytes);
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8SequenceAt(s.substr(i));
        if (n == 0) {
            appendUtf8(out, kReplacement);
            // Skips one byte only, so a good character right after the bad one survives: C3 41
            // gives U+FFFD and "A".
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return trimmed(std::move(out));
}

std::string EightBitText(std::string_view bytes) {
    const std::string_view s = untilNul(bytes);
    // The choice is made for the whole text: C3 A9 stays as it is, while a single stray E9
    // anywhere sends every byte through latin1.
    return trimmed(validUtf8(s) ? std::string(s) : latin1(s));
}

std::string Utf16Text(std::string_view bytes, bool bigEndian) {
    std::string out;
    char32_t high = 0; // a lead surrogate waiting for its pair
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        const char32_t unit = bigEndian ? (char32_t(a) << 8 | b) : (char32_t(b) << 8 | a);
        if (unit == 0) break;
        if (unit >= 0xDC00 && unit <= 0xDFFF && high != 0) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
            high = 0;
            continue;
        }
        // The waiting lead was not followed by its trail, so it is replaced before the current
        // unit is handled on its own.
        if (high != 0) appendUtf8(out, kReplacement);
        high = 0;
        if (unit >= 0xD800 && unit <= 0xDBFF)
            high = unit;
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            appendUtf8(out, kReplacement);
        else
            appendUtf8(out, unit);
    }
    // A lead left over when the bytes end or a NUL stops the loop.
    if (high != 0) appendUtf8(out, kReplacement);
    return trimmed(std::move(out));
}

std::string Utf16TextWithBom(std::string_view bytes) {
    if (bytes.size() >= 2) {
        const auto a = static_cast<unsigned char>(bytes[0]);
        const auto b = static_cast<unsigned char>(bytes[1]);
        // The mark is cut off, or it would be decoded as a character of the text.
        if (a == 0xFE && b == 0xFF) return Utf16Text(bytes.substr(2), true);
        if (a == 0xFF && b == 0xFE) return Utf16Text(bytes.substr(2), false);
    }
    return Utf16Text(bytes, false);
}

int TrackNumberOf(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::int64_t n = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        n = n * 10 + (text[i] - '0');
        // Checked after each digit, so a long run of digits cannot overflow; 1000000 still passes
        // and 1000001 gives 0.
        if (n > 1'000'000) return 0;
    }
    return digits == 0 ? 0 : static_cast<int>(n);
}

} // namespace zelk::tags
