#include "toolkit/IniFile.h"

#include "platform/FileSystem.h"
#include "toolkit/ErrorTexts.h"
#include "toolkit/StrToInt.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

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
    // Folds ASCII letters only, whatever the locale. Bytes of multi-byte UTF-8 characters pass
    // unchanged, so names that differ in the case of non-ASCII letters are different names.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool isContent(std::string_view text) {
    const auto content = trim(text);
    return !content.empty() && content.front() != ';';
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

bool quotedPair(std::string_view s) {
    // The size check keeps a lone quote character from counting as both ends of a pair.
    return s.size() >= 2 && isQuote(s.front()) && s.front() == s.back();
}

// Keeps the first MaxValueChars characters, never splitting a UTF-8 sequence.
std::string_view limitChars(std::string_view s) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if ((byte & 0xC0) == 0x80) continue; // continuation byte
        // The cut falls on the first byte of the character after the limit, so the continuation
        // bytes of the last kept character stay with it.
        if (chars == TIniFile::MaxValueChars) return s.substr(0, i);
        ++chars;
    }
    return s;
}

void checkText(std::string_view what, std::string_view s) {
    if (s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw std::invalid_argument(std::string(what) + " " + error_texts::HoldsLineBreakOrNul);
}

std::string_view sectionName(std::string_view section) {
    checkText(error_texts::SectionName, section);
    return trim(section);
}

std::string_view keyName(std::string_view key) {
    checkText(error_texts::KeyName, key);
    key = trim(key);
    if (key.empty() || key.find('=') != std::string_view::npos || key.front() == '[' ||
        key.front() == ';')
        throw std::invalid_argument(std::string(error_texts::InvalidKeyName) + " \"" +
                                    std::string(key) + "\"");
    return key;
}

// Blanks around a value and one pair of outer quotes are lost on reading, so such a value is
// put in double quotes; everything else is written as it is.
std::string encodeValue(std::string_view value) {
    checkText(error_texts::Value, value);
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

// Hashes the folded letters, so names that sameName treats as equal have equal hashes. findSection
// relies on this to reject a slot by its hash before comparing text.
std::uint32_t noCaseHash(std::string_view s) {
    std::size_t hash = 14695981039346656037ull; // FNV-1a
    for (char c : s)
        hash = (hash ^ static_cast<unsigned char>(lower(c))) * 1099511628211ull;
    // Mixed down, so that the low bits the table uses spread names that differ at the end.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
}

std::string_view eolText(std::uint8_t eol) {
    // The order must match the enumerators of Eol, whose value is used as the index.
    constexpr std::string_view texts[] = {"", "\r\n", "\n", "\r"};
    return texts[eol];
}

} // namespace

// Offsets count from the start of the whole line, including a byte order mark and leading blanks.
// For "  Vol = 5 " the name begins at 2 with size 3 and the value spans 8 to 9. An empty value
// gets equal begin and end.
void TIniFile::classify(Line& line, bool first) {
    line.kind = Kind::Other;
    line.nameBegin = line.nameSize = 0;
    const auto offsetOf = [&line](std::string_view part) {
        return static_cast<std::uint32_t>(part.data() - line.text.data());
    };
    std::size_t skip = first && line.text.starts_with(utf8Bom) ? utf8Bom.size() : 0;
    std::string_view text = line.text.substr(skip);
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
        ++skip;
    }
    if (text.empty() || text.front() == ';') return;
    if (text.front() == '[') {
        // The last bracket closes the header, so "[a]b]" names the section "a]b" and text behind
        // it is ignored. Without a closing bracket the line opens no section, and keys below it
        // still belong to the section before.
        const auto close = text.rfind(']');
        if (close == std::string_view::npos) return;
        line.kind = Kind::Section;
        const auto name = trim(text.substr(1, close - 1));
        line.nameBegin = offsetOf(name);
        line.nameSize = static_cast<std::uint32_t>(name.size());
        return;
    }
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return;
    const auto name = trim(text.substr(0, equals));
    if (name.empty()) return;
    const auto valueArea = text.substr(equals + 1);
    const auto value = trim(valueArea);
    line.kind = Kind::Key;
    line.nameBegin = offsetOf(name);
    line.nameSize = static_cast<std::uint32_t>(name.size());
    line.valueBegin = offsetOf(value);
    line.valueEnd = line.valueBegin + static_cast<std::uint32_t>(value.size());
}

// Appends a line at the end of the file.
void TIniFile::addLine(std::string_view text, Eol eol) {
    Line line;
    line.text = text;
    line.eol = eol;
    // Only the first line of the file may carry a byte order mark, and first_ is still unset just
    // for that line.
    classify(line, first_ == kNone);
    const auto index = static_cast<Index>(lines_.size());
    lines_.push_back(line);
    if (last_ == kNone)
        first_ = index;
    else
        lines_[last_].next = index;
    last_ = index;
}

TIniFile::Index TIniFile::insertAfter(Index after, std::string text) {
    // Appending to a deque leaves its existing strings in place, so views held by other lines stay
    // valid. A vector of strings could move short texts and break them.
    const std::string_view stored = pieces_.emplace_back(std::move(text));
    // The end of the list goes through addLine because last_ has to move along with it.
    if (after == last_) {
        addLine(stored, eol_);
        return last_;
    }
    Line line;
    line.text = stored;
    line.eol = eol_;
    classify(line, false);
    line.next = lines_[after].next;
    const auto index = static_cast<Index>(lines_.size());
    lines_.push_back(line);
    lines_[after].next = index;
    return index;
}

TIniFile::TIniFile(platform::FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)) {
    std::error_code error;
    auto bytes = files_.readFile(path_, error);
    if (!bytes) {
        // A missing file is the normal start of a new one and stays writable. Any other read error
        // makes startBatch refuse writes.
        unreadable_ = error != std::errc::no_such_file_or_directory;
        return;
    }
    // Offsets and line numbers are 32 bits; a file that large is no settings file.
    constexpr std::size_t maxBytes = std::size_t{1} << 31;
    if (bytes->size() > maxBytes) {
        unreadable_ = true;
        return;
    }
    bytes_ = std::move(*bytes);
    const std::string_view all = bytes_;
    lines_.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
    bool eolSeen = false;
    std::size_t start = 0;
    // The next LF and CR, each looked for again only once passed.
    std::size_t lf = all.find('\n');
    std::size_t cr = all.find('\r');
    while (start < all.size()) {
        // Keeping both positions makes the split linear: in a file with LF endings only, the
        // search for CR runs once to the end, and its npos is never looked up again.
        if (lf != npos && lf < start) lf = all.find('\n', start);
        if (cr != npos && cr < start) cr = all.find('\r', start);
        // npos is the largest value, so the minimum picks whichever line end exists and is npos
        // only when neither does.
        const std::size_t end = std::min(lf, cr);
        if (end == npos) {
            addLine(all.substr(start), Eol::None);
            break;
        }
        // CR LF must count as one line end. In "a\r\nb" the CR at 1 gives end, the LF at 2
        // completes the pair, and the next line starts at 3.
        const bool crLf = all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n';
        const Eol eol = crLf ? Eol::CrLf : all[end] == '\n' ? Eol::Lf : Eol::Cr;
        addLine(all.substr(start, end - start), eol);
        start = end + (crLf ? 2 : 1);
        // The first line end found sets the style of lines added later; in a file of mixed endings
        // the existing lines keep their own.
        if (!eolSeen) {
            eol_ = eol;
            eolSeen = true;
        }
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

// A key is found where a top-down search would find it: the first key of that name under any
// header of that name; a new key goes after the content of the first such header.
void TIniFile::reindex() {
    std::size_t headers = 0;
    for (const Line& line : lines_)
        headers += line.kind == Kind::Section ? 1 : 0;
    std::size_t slots = 16;
    // Twice as many slots as headers means addHeader never has to grow the table in the loop
    // below, so place stays valid. Twenty headers give 64 slots.
    while (slots < headers * 2)
        slots *= 2;
    sections_.assign(slots, SectionPlace{});
    sectionCount_ = 0;
    SectionPlace* place = nullptr; // while in the first section of its name
    for (Index i = first_; i != kNone; i = lines_[i].next) {
        Line& line = lines_[i];
        if (line.kind == Kind::Section) {
            line.nextSameHeader = kNone;
            auto [slot, isNew] = addHeader(i);
            // A repeated header clears place, so content below it does not move the insertion
            // point of the first section of that name.
            place = isNew ? slot : nullptr;
        } else if (place != nullptr && isContent(line.text)) {
            place->lastContent = i;
        }
    }
}

const TIniFile::SectionPlace* TIniFile::findSection(std::string_view name) const {
    // The table is empty when the constructor returned before indexing. Otherwise at least half
    // the slots are free, so the probe below always ends at a match or a free slot.
    if (sections_.empty()) return nullptr;
    const std::uint32_t hash = noCaseHash(name);
    const std::size_t mask = sections_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const SectionPlace& place = sections_[slot];
        if (place.firstHeader == kNone) return nullptr;
        if (place.hash == hash && sameName(lines_[place.firstHeader].name(), name)) return &place;
    }
}

TIniFile::SectionPlace* TIniFile::findSection(std::string_view name) {
    return const_cast<SectionPlace*>(std::as_const(*this).findSection(name));
}

std::pair<TIniFile::SectionPlace*, bool> TIniFile::addHeader(Index header) {
    const std::string_view name = lines_[header].name();
    if (SectionPlace* place = findSection(name)) {
        // Linking at the tail keeps the chain in file order, which lets findKey return the topmost
        // match.
        lines_[place->lastHeader].nextSameHeader = header;
        place->lastHeader = header;
        return {place, false};
    }
    if (sections_.empty()) sections_.assign(16, SectionPlace{});
    // Grows before the table would become more than half full: with 16 slots the ninth name
    // doubles it to 32. This moves the places, so pointers to them from before the call are no
    // longer valid.
    if ((sectionCount_ + 1) * 2 > sections_.size()) {
        std::vector<SectionPlace> old(sections_.size() * 2);
        old.swap(sections_);
        const std::size_t mask = sections_.size() - 1;
        for (const SectionPlace& place : old) {
            if (place.firstHeader == kNone) continue;
            // The stored hash is enough to place an entry again. No names are compared, since the
            // old table holds each name once.
            std::size_t slot = place.hash & mask;
            while (sections_[slot].firstHeader != kNone)
                slot = (slot + 1) & mask;
            sections_[slot] = place;
        }
    }
    const std::uint32_t hash = noCaseHash(name);
    const std::size_t mask = sections_.size() - 1;
    std::size_t slot = hash & mask;
    while (sections_[slot].firstHeader != kNone)
        slot = (slot + 1) & mask;
    // The header counts as its own last content, so the first key of an empty section goes
    // directly below it.
    sections_[slot] = {hash, header, header, header};
    ++sectionCount_;
    return {&sections_[slot], true};
}

TIniFile::Index TIniFile::findKey(std::string_view section, std::string_view key) const {
    const SectionPlace* place = findSection(section);
    if (place == nullptr) return kNone;
    for (Index header = place->firstHeader; header != kNone; header = lines_[header].nextSameHeader)
        for (Index i = lines_[header].next; i != kNone && lines_[i].kind != Kind::Section;
             i = lines_[i].next)
            if (lines_[i].kind == Kind::Key && sameName(lines_[i].name(), key)) return i;
    return kNone;
}

std::optional<std::string> TIniFile::readValue(std::string_view section,
                                               std::string_view key) const {
    const Index i = findKey(trim(section), trim(key));
    if (i == kNone) return std::nullopt;
    const Line& line = lines_[i];
    std::string_view value = line.text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
    // Quotes come off before the limit is applied, so they do not count towards the characters
    // kept.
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
    return findSection(trim(section)) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return findKey(trim(section), trim(key)) != kNone;
}

void TIniFile::startBatch() {
    // One pending replacement serves the whole batch, so later writes return here. After commit it
    // is empty again and the next write opens a new batch.
    if (pending_) return;
    std::error_code error;
    if (!unreadable_) pending_ = files_.beginReplace(path_, error);
    if (!pending_) throw std::runtime_error(WriteError(path_));
}

void TIniFile::setValue(std::string_view section, std::string_view key, std::string_view encoded) {
    startBatch();
    if (const Index i = findKey(section, key); i != kNone) {
        // Keep the name as spelt in the file and the spacing before the value.
        Line& line = lines_[i];
        // The prefix up to valueBegin is copied before text is replaced. Writing 7 over "Vol = 5"
        // keeps "Vol = " and gives "Vol = 7"; blanks behind the old value go.
        std::string text(line.text.substr(0, line.valueBegin));
        text += encoded;
        line.text = pieces_.emplace_back(std::move(text));
        // The offsets belong to the old text and must be worked out again. The line keeps its
        // place in the list, so the section index stays right.
        classify(line, i == first_);
        return;
    }

    std::string keyLine = std::string(key) + "=" + std::string(encoded);
    if (SectionPlace* place = findSection(section)) {
        // After the section's last line of content, so blank lines and comments that lead
        // into the next section stay in front of it.
        const Index last = place->lastContent;
        // The last line of a file may have no line end; without one the new key would be glued to
        // its text.
        if (lines_[last].eol == Eol::None) lines_[last].eol = eol_;
        const Index added = insertAfter(last, std::move(keyLine));
        // Moving the insertion point to the new key makes keys written one after another appear in
        // that order.
        findSection(section)->lastContent = added;
        return;
    }

    if (last_ != kNone && lines_[last_].eol == Eol::None) lines_[last_].eol = eol_;
    addLine(pieces_.emplace_back("[" + std::string(section) + "]"), eol_);
    // The header's index is saved here because adding the key line moves last_.
    const Index header = last_;
    addLine(pieces_.emplace_back(std::move(keyLine)), eol_);
    // Only one table entry is needed, as the new section stands at the end and no other section
    // changes. Its key line is the content after which the next key goes.
    addHeader(header).first->lastContent = last_;
}

void TIniFile::commit() {
    std::size_t size = 0;
    for (Index i = first_; i != kNone; i = lines_[i].next)
        size += lines_[i].text.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (Index i = first_; i != kNone; i = lines_[i].next) {
        bytes += lines_[i].text;
        bytes += eolText(static_cast<std::uint8_t>(lines_[i].eol));
    }
    // Taking the replacement out first ends the batch whether or not the commit succeeds, so the
    // destructor does not try again after a failure.
    auto pending = std::move(pending_);
    if (!pending || pending->commit(bytes)) throw std::runtime_error(WriteError(path_));
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // Names and value are checked before setValue opens a batch, so an invalid argument changes
    // nothing.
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

// Drops the lines `erase(line, inSection)` picks, `inSection` naming the section a line is in.
template <class Erase> void TIniFile::eraseLines(Erase erase) {
    // Copies the kept lines in file order, so afterwards each line's successor is simply the next
    // index. All earlier indexes become invalid, which is why reindex must follow.
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    std::string_view section;
    bool inAny = false;
    for (Index i = first_; i != kNone; i = lines_[i].next) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Section) {
            // The name is updated before erase is asked, so a header counts as part of its own
            // section and goes with it.
            section = line.name();
            inAny = true;
        }
        if (erase(line, inAny ? std::optional<std::string_view>(section) : std::nullopt)) continue;
        kept.push_back(line);
        // After the push the size equals the index the next kept line will get. The last line has
        // no such successor and is set to kNone after the loop.
        kept.back().next = static_cast<Index>(kept.size());
    }
    lines_ = std::move(kept);
    first_ = lines_.empty() ? kNone : 0;
    last_ = lines_.empty() ? kNone : static_cast<Index>(lines_.size() - 1);
    if (!lines_.empty()) lines_.back().next = kNone;
    reindex();
}

void TIniFile::EraseSection(std::string_view section) {
    const auto name = sectionName(section);
    // With nothing to remove no batch is opened, so the file is not written for it.
    if (findSection(name) == nullptr) return;
    startBatch();
    eraseLines([name](const Line&, std::optional<std::string_view> in) {
        return in && sameName(*in, name);
    });
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
    const auto s = sectionName(section);
    // The key is only trimmed, not validated: a name the format cannot hold is simply not found,
    // where WriteString would throw.
    const auto k = trim(key);
    if (findKey(s, k) == kNone) return;
    startBatch();
    eraseLines([s, k](const Line& line, std::optional<std::string_view> in) {
        return in && sameName(*in, s) && line.kind == Kind::Key && sameName(line.name(), k);
    });
}

void TIniFile::UpdateFile() {
    // commit needs a pending replacement. With a batch open this call does nothing; otherwise it
    // obtains one.
    startBatch();
    commit();
}

} // namespace zelk
