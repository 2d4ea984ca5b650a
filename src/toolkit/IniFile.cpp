#include "toolkit/IniFile.h"

#include "platform/FileSystem.h"
#include "toolkit/StrToInt.h"

#include <iterator>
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

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = lower(c);
    return out;
}

bool isContent(std::string_view text) {
    const auto content = trim(text);
    return !content.empty() && content.front() != ';';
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

TIniFile::TIniFile(platform::FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)) {
    std::error_code error;
    const auto bytes = files_.readFile(path_, error);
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
    reindex();
}

TIniFile::~TIniFile() {
    if (!pending_) return;
    try {
        commit();
    } catch (...) {
        // Reported by UpdateFile when the batch asks; a destructor cannot.
    }
}

std::string TIniFile::WriteError(const std::string& path) {
    return "Не удаётся записать файл " + path;
}

std::string TIniFile::keyOf(std::string_view section, std::string_view key) {
    std::string joined = lowered(section);
    joined += '\n'; // never part of a name
    joined += lowered(key);
    return joined;
}

// Where a key is looked up is where the plain top-down search would find it: the first key of
// that name under any header of that name; a new key goes after the content of the first one.
void TIniFile::reindex() {
    sections_.clear();
    keys_.clear();
    std::string section;
    bool inSection = false;
    SectionPlace* place = nullptr;
    for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        if (it->kind == Line::Kind::Section) {
            section = lowered(it->name);
            inSection = true;
            auto [entry, added] = sections_.try_emplace(section, SectionPlace{it, it});
            place = added ? &entry->second : nullptr;
            continue;
        }
        if (place != nullptr && isContent(it->text)) place->lastContent = it;
        if (inSection && it->kind == Line::Kind::Key)
            keys_.try_emplace(section + '\n' + lowered(it->name), it);
    }
}

const TIniFile::Line* TIniFile::findKey(std::string_view section, std::string_view key) const {
    const auto found = keys_.find(keyOf(trim(section), trim(key)));
    return found == keys_.end() ? nullptr : &*found->second;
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
    return sections_.contains(lowered(trim(section)));
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return findKey(section, key) != nullptr;
}

void TIniFile::startBatch() {
    if (pending_) return;
    std::error_code error;
    if (!unreadable_) pending_ = files_.beginReplace(path_, error);
    if (!pending_) throw std::runtime_error(WriteError(path_));
}

void TIniFile::setValue(std::string_view section, std::string_view key, std::string_view encoded) {
    startBatch();
    if (auto found = keys_.find(keyOf(section, key)); found != keys_.end()) {
        // Keep the name as spelt in the file and the spacing before the value.
        Line& line = *found->second;
        line.text = line.text.substr(0, line.valueBegin) + std::string(encoded);
        classify(line, found->second == lines_.begin());
        return;
    }

    std::string keyLine = std::string(key) + "=" + std::string(encoded);
    const std::string sectionKey = lowered(section);
    if (auto place = sections_.find(sectionKey); place != sections_.end()) {
        // After the section's last line of content, so blank lines and comments that lead
        // into the next section stay in front of it.
        LineRef last = place->second.lastContent;
        if (last->eol.empty()) last->eol = eol_;
        const LineRef added = lines_.insert(std::next(last), makeLine(std::move(keyLine)));
        place->second.lastContent = added;
        keys_.emplace(keyOf(section, key), added);
        return;
    }

    if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = eol_;
    lines_.push_back(makeLine("[" + std::string(section) + "]", lines_.empty()));
    const LineRef header = std::prev(lines_.end());
    lines_.push_back(makeLine(std::move(keyLine)));
    const LineRef added = std::prev(lines_.end());
    sections_.emplace(sectionKey, SectionPlace{header, added});
    keys_.emplace(keyOf(section, key), added);
}

void TIniFile::commit() {
    std::size_t size = 0;
    for (const Line& line : lines_)
        size += line.text.size() + line.eol.size();
    std::string bytes;
    bytes.reserve(size);
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.eol;
    }
    auto pending = std::move(pending_);
    if (!pending || pending->commit(bytes)) throw std::runtime_error(WriteError(path_));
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
    const auto name = lowered(sectionName(section));
    if (!sections_.contains(name)) return;
    startBatch();
    bool inSection = false;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (it->kind == Line::Kind::Section) inSection = lowered(it->name) == name;
        it = inSection ? lines_.erase(it) : std::next(it);
    }
    reindex();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
    const auto s = lowered(sectionName(section));
    const auto k = lowered(trim(key));
    if (!keys_.contains(s + '\n' + k)) return;
    startBatch();
    bool inSection = false;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (it->kind == Line::Kind::Section) inSection = lowered(it->name) == s;
        const bool erase = inSection && it->kind == Line::Kind::Key && lowered(it->name) == k;
        it = erase ? lines_.erase(it) : std::next(it);
    }
    reindex();
}

void TIniFile::UpdateFile() {
    startBatch();
    commit();
}

} // namespace zelk
