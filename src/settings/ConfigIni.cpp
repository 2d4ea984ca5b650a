/*
 * Loads and stores three numbers as lines of text. Reading judges each line on its own, so a short
 * or damaged file still yields the fields that can be read. Writing keeps the line order that
 * reading relies on.
 */
#include "settings/ConfigIni.h"

#include <charconv>
#include <cmath>

#include "platform/FileSystem.h"
#include "toolkit/StringList.h"

namespace zelk {

// A line as the start-up reads it: a number, the fraction cut off; anything
// else gives nothing.
static std::optional<std::int64_t> number(const TStringList& lines, int i) {
    if (i >= lines.Count()) return std::nullopt;
    std::string s = lines[i];
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    size_t start = s.find_first_not_of(" \t");
    if (start == std::string::npos) return std::nullopt;
    s = s.substr(start);
    // As the Russian system reads numbers: an optional plus, a decimal comma.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.erase(0, 1);
    for (char& c : s)
        if (c == ',') c = '.';
    double value = 0;
    // from_chars takes neither a leading plus nor a decimal comma, hence the steps above: "+12,7"
    // becomes 12.7 and ends as 12. Leftover text, as in "12 a", fails the end test.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    // The limit is below 2^53, so whole numbers are still exact in a double and the cast cannot
    // overflow.
    if (std::fabs(value) > 9.0e15) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(value));
}

std::optional<ConfigIni> ReadConfigIni(platform::FileSystem& files, const std::string& path) {
    TStringList lines;
    try {
        lines.LoadFromFile(files, path);
    } catch (...) {
        return std::nullopt;
    }
    return ConfigIni{number(lines, 0), number(lines, 1), number(lines, 2)};
}

void WriteConfigIni(platform::FileSystem& files, const std::string& path, std::int64_t length,
                    std::int64_t position, std::int64_t index) {
    TStringList lines;
    lines.Add(std::to_string(length));
    lines.Add(std::to_string(position));
    lines.Add(std::to_string(index));
    lines.SaveToFile(files, path);
}

} // namespace zelk
