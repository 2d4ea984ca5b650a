/*
 * Edits INI text line by line, so that lines a write does not touch keep their spelling and their
 * own line endings. The constructor splits the input, classify marks each line as section, key or
 * other, and Bytes joins the lines again. The typed writes all end in WriteString, which checks
 * the names, encodes the value and calls setValue. Edits are made on a separate list of lines that
 * commit then swaps in, so a write that throws earlier leaves the old content in place.
 */
#include "support/ReferenceIniWriter.h"

#include <stdexcept>

#include "toolkit/DateTime.h"

namespace zelk::test {
namespace {

constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t npos = std::string::npos;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The result is a view into the caller's text, and classify relies on that when it subtracts data
// pointers to find where a value starts.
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

// Only ASCII letters are folded; other bytes, such as those of UTF-8 letters, must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

// The length test keeps a lone quote character from counting as both ends of a pair.
bool quotedPair(std::string_view s) {
    return s.size() >= 2 && isQuote(s.front()) && s.front() == s.back();
}

void checkText(std::string_view what, std::string_view s) {
    // The explicit length 3 keeps the NUL in the search set; without it the literal would end at
    // the NUL and only CR and LF would be found.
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
    // Each of these names would be read back as something else: an '=' would end the name early, a
    // leading '[' or ';' would start a section or comment, and an empty name makes no key line.
    if (key.empty() || key.find('=') != std::string_view::npos || key.front() == '[' ||
        key.front() == ';')
        throw std::invalid_argument("Invalid key name '" + std::string(key) + "'");
    return key;
}

// Blanks around a value and one pair of outer quotes are lost on reading, so such a value is
// put in double quotes; everything else is written as it is.
std::string encodeValue(std::string_view value) {
    checkText("Value", value);
    // For example, a value of one blank and x gets double quotes, and 'a' becomes "'a'" so that
    // its own quotes survive reading. An empty value is written bare. Quotes inside the value are
    // not escaped.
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

// Works out the kind, the name and, for a key, the value's range. It has to run again whenever
// text changes, since the offsets point into that text.
void ReferenceIniWriter::classify(Line& line, bool first) {
    line.kind = Line::Kind::Other;
    line.name.clear();
    // Counts the bytes cut from the front, so that offsets found in the shortened view can be
    // turned back into offsets in line.text. Only the first line may carry a byte order mark.
    std::size_t skip = first && line.text.starts_with(utf8Bom) ? utf8Bom.size() : 0;
    std::string_view text = std::string_view(line.text).substr(skip);
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
        ++skip;
    }
    if (text.empty() || text.front() == ';') return;
    if (text.front() == '[') {
        // The last ']' closes the name, so "[a]b]" names the section "a]b" and anything after that
        // bracket is ignored. A '[' line with no ']' stays Other, even if it holds an '='.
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
    // In " vol = 5 " skip is 1, equals is 4 and the value lies 1 into its area, so valueBegin is 1
    // + 4 + 1 + 1 = 7 and valueEnd is 8. For a blank value such as "k=  " both are 4, the end of
    // the line, which keeps the spacing when a value is written.
    line.valueBegin = skip + equals + 1 + static_cast<std::size_t>(value.data() - valueArea.data());
    line.valueEnd = line.valueBegin + value.size();
}

ReferenceIniWriter::Line ReferenceIniWriter::makeLine(std::string text, bool first) const {
    Line line;
    line.text = std::move(text);
    line.eol = eol_;
    classify(line, first);
    return line;
}

ReferenceIniWriter::ReferenceIniWriter(std::string_view all) {
    // The first line ending found becomes the one for added lines; text without any keeps the
    // default CR LF.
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
            // CR LF counts as one ending, and a lone CR or LF as one too. Input that ends in a
            // line break gives no extra empty line.
            const std::size_t eolSize =
                all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? 2 : 1;
            line.eol = all.substr(end, eolSize);
            start = end + eolSize;
            if (!eolSeen) {
                eol_ = line.eol;
                eolSeen = true;
            }
        }
        // The list is still empty only for the first line, the one that may start with the byte
        // order mark.
        classify(line, lines_.empty());
        lines_.push_back(std::move(line));
    }
}

std::size_t ReferenceIniWriter::findKeyIndex(const Lines& lines, std::string_view section,
                                             std::string_view key) const {
    // Keys above the first header belong to no section and never match. A section that appears
    // twice is searched in both places, and the first matching key wins.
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

void ReferenceIniWriter::setValue(std::string_view section, std::string_view key,
                                  std::string_view encoded) {
    Lines lines = lines_;
    const auto i = findKeyIndex(lines, section, key);
    if (i != npos) {
        // Keep the name as spelt in the file and the spacing before the value.
        Line& line = lines[i];
        // Everything from the old value onwards is dropped, trailing blanks included: setting 7 in
        // " vol = 5 " gives " vol = 7".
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
        // A last line without an ending would otherwise run together with the new header, as in
        // "a=1[s]".
        if (!lines.empty() && lines.back().eol.empty()) lines.back().eol = eol_;
        lines.push_back(makeLine("[" + std::string(section) + "]", lines.empty()));
        lines.push_back(makeLine(std::move(keyLine)));
    } else {
        // After the section's last line of content, so blank lines and comments that lead
        // into the next section stay in front of it.
        std::size_t last = header;
        // With the lines [a], x=1, a blank, ;note and [b], last stops at index 1 and the new key
        // goes in at index 2. In a section without content it goes right after the header.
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

void ReferenceIniWriter::commit(Lines lines) {
    lines_ = std::move(lines);
}

std::string ReferenceIniWriter::Bytes() const {
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.eol;
    }
    return bytes;
}

void ReferenceIniWriter::WriteString(std::string_view section, std::string_view key,
                                     std::string_view value) {
    // Both names are checked before anything changes. The results are views into the caller's
    // strings, used only within this call.
    const auto s = sectionName(section);
    const auto k = keyName(key);
    setValue(s, k, encodeValue(value));
}

void ReferenceIniWriter::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void ReferenceIniWriter::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void ReferenceIniWriter::WriteDateTime(std::string_view section, std::string_view key,
                                       TDateTime value) {
    WriteString(section, key, FormatDateTime(value));
}

// Removes each section of that name, from its header to the next header of another name. Comments
// and blank lines in between go too, even those leading into the following section.
void ReferenceIniWriter::EraseSection(std::string_view section) {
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

void ReferenceIniWriter::DeleteKey(std::string_view section, std::string_view key) {
    const auto s = sectionName(section);
    // The name is only trimmed, not checked as in a write: one that could not be a key simply
    // matches nothing. Repeated keys are all removed, whereas a write changes just the first, and
    // the header stays even if its section ends up empty.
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

} // namespace zelk::test
