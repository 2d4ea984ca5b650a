// The INI reader on any bytes: every section and key the input names is read
// back through each typed reader; then one value (the input's first line) is
// written and must read back exactly from a fresh read of the file.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FuzzFile.h"
#include "backends/linux/PosixFileSystem.h"
#include "toolkit/IniFile.h"

using zelk::TIniFile;

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

void readNamed(const TIniFile& ini, std::string_view text) {
    std::string section;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(begin, end - begin));
        begin = end + 1;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            (void)ini.SectionExists(section);
        } else if (const auto eq = line.find('='); eq != std::string_view::npos) {
            const std::string key(trimmed(line.substr(0, eq)));
            (void)ini.ValueExists(section, key);
            (void)ini.ReadString(section, key, "");
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadBool(section, key, false);
            (void)ini.ReadDateTime(section, key, {});
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zelk::fuzz::FuzzFile file(".INI");
    static zelk::linux_backend::PosixFileSystem files;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    file.write(data, size);
    std::string value(text.substr(0, text.find('\n')));
    if (!value.empty() && value.back() == '\r') value.pop_back();
    // Longer values are cut on reading; the property is for those kept whole.
    const bool whole = value.size() <= TIniFile::MaxValueChars;
    {
        TIniFile ini(files, file.path());
        readNamed(ini, text);
        try {
            ini.WriteString("Fuzz", "Value", value);
        } catch (const std::invalid_argument&) {
            return 0; // a value the format cannot hold (NUL, CR) is refused, not stored
        }
        if (whole && ini.ReadString("Fuzz", "Value", "?") != value)
            zelk::fuzz::broken("a written value reads back otherwise from memory");
    }
    TIniFile again(files, file.path());
    if (whole && again.ReadString("Fuzz", "Value", "?") != value)
        zelk::fuzz::broken("a written value reads back otherwise from the file");
    return 0;
}
