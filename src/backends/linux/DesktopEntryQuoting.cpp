#include "backends/linux/DesktopEntryQuoting.h"

namespace zelk::linux_backend {

namespace {

bool isReserved(char c) {
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    return reserved.find(c) != std::string_view::npos;
}

} // namespace

std::string quoteExecArgument(std::string_view argument) {
    bool quote = argument.empty();
    for (char c : argument)
        if (isReserved(c)) quote = true;

    std::string out;
    out.reserve(argument.size() + 8);
    if (quote) out += '"';
    for (char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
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

std::string desktopExecValue(std::string_view program, std::string_view fieldCodes) {
    std::string line = quoteExecArgument(program);
    if (!fieldCodes.empty()) {
        line += ' ';
        line += fieldCodes;
    }
    return escapeDesktopString(line);
}

} // namespace zelk::linux_backend
