/*
 * Builds the value of an Exec key from a program path in two layers, applied in a fixed order.
 * desktopExecValue() first has fitsDesktopEntry() refuse text that no entry can hold, then quotes
 * the path as one argument, appends the field codes and escapes the whole line as a string value.
 * The functions share no state, so each can also be used alone.
 */
#include "backends/linux/DesktopEntryQuoting.h"

namespace zelk::linux_backend {

namespace {

bool isReserved(char c) {
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    return reserved.find(c) != std::string_view::npos;
}

// Length of the UTF-8 sequence that starts here, 0 when it is not one
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length;
    char32_t value;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length: the least value that needs that many bytes. E0 80 80 decodes to 0, below
    // the 0x800 for three bytes, and is refused as overlong.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

bool fitsDesktopEntry(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return false;
        const std::size_t length = utf8SequenceAt(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string quoteExecArgument(std::string_view argument) {
    // An empty argument has to appear as "", or it would vanish from the line.
    bool quote = argument.empty();
    for (char c : argument)
        if (isReserved(c)) quote = true;

    std::string out;
    out.reserve(argument.size() + 8);
    if (quote) out += '"';
    for (char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
        // Doubled with or without quotes: % is not a reserved character, so 50% becomes 50%% and
        // stays unquoted.
        if (c == '%') out += '%';
    }
    if (quote) out += '"';
    return out;
}

std::string escapeDesktopString(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 8);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<std::string> desktopExecValue(std::string_view program, std::string_view fieldCodes) {
    if (program.empty() || !fitsDesktopEntry(program)) return std::nullopt;
    std::string line = quoteExecArgument(program);
    if (!fieldCodes.empty()) {
        // Added after the quoting, so that %f keeps its single % and stands as an argument of its
        // own.
        line += ' ';
        line += fieldCodes;
    }
    // The second layer doubles the backslashes of the first: the path a$b becomes "a\$b" and then
    // "a\\$b" in the file.
    return escapeDesktopString(line);
}

} // namespace zelk::linux_backend
