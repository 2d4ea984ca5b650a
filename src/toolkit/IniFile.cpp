#include "toolkit/IniFile.h"

#include "toolkit/FileBytes.h"
#include "toolkit/StrToInt.h"

#include <stdexcept>

namespace zelk {
namespace {

constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t npos = std::string::npos;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

bool quotedPair(std::string_view s) {
    return s.size() >= 2 && isQuote(s.front()) && s.front() == s.back();
}

// Keeps the first MaxValueChars characters, never splitting a UTF-8 sequence.
std::string_view limitChars(std::string_view s) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if ((byte & 0xC0) == 0x80) continue; // continuation byte
        if (chars == TIniFile::MaxValueChars) return s.substr(0, i);
        ++chars;
    }
    return s;
}

void checkText(std::string_view what, std::string_view s) {
    if (s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw std::invalid_argument(std::string(what) + " holds a line break or NUL");
}

std::string_view sectionName(std::string_view section) {
    checkText("Section name", section);
    return trim(section);
}

std::string_view keyName(std::string_view key) {
    checkText("Key name", key);
    key = trim(key);
    if (key.empty() || key.find('=') != std::string_view::npos || key.front() == '[' ||
        key.front() == ';')
        throw std::invalid_argument("Invalid key name '" + std::string(key) + "'");
    return key;
}

// Blanks around a value and one pair of outer quotes are lost on reading, so such a value is
// put in double quotes; everything else is written as it is.
std::string encodeValue(std::string_view value) {
    checkText("Value", value);
    const bool needsQuotes =
        (!value.empty() && (isBlank(value.front()) || isBlank(value.back()))) || quotedPair(value);
    if (!needsQuotes) return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

} // namespace

void TIniFile::classify(Line& line, bool first) {
    line.kind = Line::Kind::Other;
    line.name.clear();
    std::size_t skip = first && line.text.starts_with(utf8Bom) ? utf8Bom.size() : 0;
    std::string_view text = std::string_view(line.text).substr(skip);
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
        ++skip;
    }
    if (text.empty() || text.front() == ';') return;
    if (text.front() == '[') {
        const auto close = text.rfind(']');
        if (close == std::string_view::npos) return;
        line.kind = Line::Kind::Section;
        line.name = trim(text.substr(1, close - 1));
        return;
    }
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return;
    const auto name = trim(text.substr(0, equals));
    if (name.empty()) return;
    const auto valueArea = text.substr(equals + 1);
    const auto value = trim(valueArea);
    line.kind = Line::Kind::Key;
    line.name = name;
    line.valueBegin = skip + equals + 1 + static_cast<std::size_t>(value.data() - valueArea.data());
    line.valueEnd = line.valueBegin + value.size();
}

TIniFile::Line TIniFile::makeLine(std::string text, bool first) const {
    Line line;
    line.text = std::move(text);
    line.eol = eol_;
    classify(line, first);
    return line;
}

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {
    std::error_code error;
    const auto bytes = ReadFileBytes(path_, error);
    if (!bytes) {
        unreadable_ = error != std::errc::no_such_file_or_directory;
        return;
    }
    const std::string_view all = *bytes;
    bool eolSeen = false;
    std::size_t start = 0;
    while (start < all.size()) {
        Line line;
        std::size_t end = all.find_first_of("\r\n", start);
        if (end == npos) {
            line.text = all.substr(start);
            start = all.size();
        } else {
            line.text = all.substr(start, end - start);
            const std::size_t eolSize =
                all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? 2 : 1;
            line.eol = all.substr(end, eolSize);
            start = end + eolSize;
            if (!eolSeen) {
                eol_ = line.eol;
                eolSeen = true;
            }
        }
        classify(line, lines_.empty());
        lines_.push_back(std::move(line));
    }
}

std::size_t TIniFile::findKeyIndex(const Lines& lines, std::string_view section,
                                   std::string_view key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == Line::Kind::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Line::Kind::Key && sameName(line.name, key))
            return i;
    }
    return npos;
}

const TIniFile::Line* TIniFile::findKey(std::string_view section, std::string_view key) const {
    const auto i = findKeyIndex(lines_, trim(section), trim(key));
    return i == npos ? nullptr : &lines_[i];
}

std::optional<std::string> TIniFile::readValue(std::string_view section,
                                               std::string_view key) const {
    const Line* line = findKey(section, key);
    if (line == nullptr) return std::nullopt;
    std::string_view value =
        std::string_view(line->text).substr(line->valueBegin, line->valueEnd - line->valueBegin);
    if (quotedPair(value)) value = value.substr(1, value.size() - 2);
    return std::string(limitChars(value));
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    auto value = readValue(section, key);
    return value ? std::move(*value) : std::string(def);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    const auto value = readValue(section, key);
    return value ? StrToIntDef(*value, def) : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

TDateTime TIniFile::ReadDateTime(std::string_view section, std::string_view key,
                                 TDateTime def) const {
    const auto value = readValue(section, key);
    return value ? ParseDateTime(*value).value_or(def) : def;
}

bool TIniFile::SectionExists(std::string_view section) const {
    const auto name = trim(section);
    for (const Line& line : lines_)
        if (line.kind == Line::Kind::Section && sameName(line.name, name)) return true;
    return false;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return findKey(section, key) != nullptr;
}

void TIniFile::setValue(std::string_view section, std::string_view key, std::string_view encoded) {
    Lines lines = lines_;
    const auto i = findKeyIndex(lines, section, key);
    if (i != npos) {
        // Keep the name as spelt in the file and the spacing before the value.
        Line& line = lines[i];
        line.text = line.text.substr(0, line.valueBegin) + std::string(encoded);
        classify(line, i == 0);
        commit(std::move(lines));
        return;
    }

    std::string keyLine = std::string(key) + "=" + std::string(encoded);
    std::size_t header = npos;
    for (std::size_t j = 0; j < lines.size() && header == npos; ++j)
        if (lines[j].kind == Line::Kind::Section && sameName(lines[j].name, section)) header = j;

    if (header == npos) {
        if (!lines.empty() && lines.back().eol.empty()) lines.back().eol = eol_;
        lines.push_back(makeLine("[" + std::string(section) + "]", lines.empty()));
        lines.push_back(makeLine(std::move(keyLine)));
    } else {
        // After the section's last line of content, so blank lines and comments that lead
        // into the next section stay in front of it.
        std::size_t last = header;
        for (std::size_t j = header + 1; j < lines.size() && lines[j].kind != Line::Kind::Section;
             ++j) {
            const auto content = trim(lines[j].text);
            if (!content.empty() && content.front() != ';') last = j;
        }
        if (lines[last].eol.empty()) lines[last].eol = eol_;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1),
                     makeLine(std::move(keyLine)));
    }
    commit(std::move(lines));
}

void TIniFile::commit(Lines lines) {
    std::size_t size = 0;
    for (const Line& line : lines)
        size += line.text.size() + line.eol.size();
    std::string bytes;
    bytes.reserve(size);
    for (const Line& line : lines) {
        bytes += line.text;
        bytes += line.eol;
    }
    // Each write replaces the file whole; the batch reaches the disk when released.
    if (unreadable_ || ReplaceFileBytes(path_, bytes, Sync::Later))
        throw std::runtime_error("Unable to write to " + path_);
    lines_ = std::move(lines);
    written_ = true;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const auto s = sectionName(section);
    const auto k = keyName(key);
    setValue(s, k, encodeValue(value));
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteDateTime(std::string_view section, std::string_view key, TDateTime value) {
    WriteString(section, key, FormatDateTime(value));
}

void TIniFile::EraseSection(std::string_view section) {
    const auto name = sectionName(section);
    Lines kept;
    kept.reserve(lines_.size());
    bool inSection = false;
    bool erased = false;
    for (const Line& line : lines_) {
        if (line.kind == Line::Kind::Section) inSection = sameName(line.name, name);
        if (inSection)
            erased = true;
        else
            kept.push_back(line);
    }
    if (erased) commit(std::move(kept));
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
    const auto s = sectionName(section);
    const auto k = trim(key);
    Lines kept;
    kept.reserve(lines_.size());
    bool inSection = false;
    bool erased = false;
    for (const Line& line : lines_) {
        if (line.kind == Line::Kind::Section) inSection = sameName(line.name, s);
        if (inSection && line.kind == Line::Kind::Key && sameName(line.name, k))
            erased = true;
        else
            kept.push_back(line);
    }
    if (erased) commit(std::move(kept));
}

TIniFile::~TIniFile() {
    if (written_) SyncFile(path_);
}

void TIniFile::UpdateFile() {
    commit(lines_);
}

} // namespace zelk
