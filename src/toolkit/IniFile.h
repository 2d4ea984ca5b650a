#pragma once
#include "toolkit/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelk::platform {
class FileSystem;
class FileReplacement;
} // namespace zelk::platform

namespace zelk {

// A settings file in the Windows private-profile format, read once on construction and kept
// in memory as views into the bytes read, with an index of its sections. A batch of writes
// changes the memory only; the file is replaced once, atomically and synced, by UpdateFile or
// when the object goes away, with the same bytes as if every write had replaced it.
//
// Format: "[name]" opens a section; "key=value" lines hold values. Section and key names match
// without regard to ASCII letter case. Blanks around names and values are not significant,
// lines starting with ";" are comments, other lines (also any before the first section) are
// kept but ignored. A value enclosed in a pair of matching quotes is read without them; a text
// that would otherwise lose its outer blanks or quotes is written inside double quotes.
// Rewrites keep every line they do not touch byte for byte, line endings included.
class TIniFile {
public:
    // Values read back are cut to this many characters (UTF-8 sequences count as one).
    static constexpr std::size_t MaxValueChars = 2047;

    // A missing or unreadable file reads as empty. An unreadable one also refuses every write,
    // which would otherwise replace its unseen lines by this batch's alone.
    TIniFile(platform::FileSystem& files, std::string path);
    // Releasing the object writes what the batch changed and has not written yet; a failure
    // then goes unreported (UpdateFile reports it).
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return path_; }

    // The value, or `def` only when the key is missing (an empty value stays empty).
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // Decimal, or hex after "$" / "0x"; missing, empty or not a number gives `def`.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    // Any non-zero integer is true.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    // "dd.MM.yyyy[ H:mm:ss]"; missing, empty or unparsable gives `def`.
    TDateTime ReadDateTime(std::string_view section, std::string_view key, TDateTime def) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // The first write of a batch checks that the file can be replaced and throws
    // std::runtime_error(WriteError(path)) when it cannot; the file and this object then stay
    // as they were. A name or value that the format cannot hold (line breaks, NUL, a key
    // with "=") throws std::invalid_argument.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteDateTime(std::string_view section, std::string_view key, TDateTime value);

    // Remove every section of that name with all its lines / every line of that key.
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    // Writes the batch now (the whole file again from memory when nothing changed);
    // throws std::runtime_error(WriteError(path)) when it cannot.
    void UpdateFile();

    static std::string WriteError(const std::string& path);

private:
    using Index = std::uint32_t;
    static constexpr Index kNone = UINT32_MAX;
    enum class Eol : std::uint8_t { None, CrLf, Lf, Cr };
    enum class Kind : std::uint8_t { Other, Section, Key };
    // One line, its text a view into the bytes read or into a piece made by a write. Lines
    // are kept in the order they were made; `next` gives the file's order.
    struct Line {
        std::string_view text; // without its line end
        // Offsets into text: the trimmed section or key name, the trimmed value of a key.
        std::uint32_t nameBegin = 0;
        std::uint32_t nameSize = 0;
        std::uint32_t valueBegin = 0;
        std::uint32_t valueEnd = 0;
        Index next = kNone;
        Index nextSameHeader = kNone; // of a header: the next header of the same name
        Eol eol = Eol::None;
        Kind kind = Kind::Other;
        std::string_view name() const { return text.substr(nameBegin, nameSize); }
    };
    // One slot of the open-addressed table of section names (letter case aside): a file of
    // hundreds of thousands of sections is indexed without an allocation per section.
    struct SectionPlace {
        std::uint32_t hash = 0;
        Index firstHeader = kNone; // kNone: a free slot
        Index lastHeader = kNone;
        Index lastContent = kNone; // the first section's last line not blank or a comment
    };

    static void classify(Line& line, bool first);
    void addLine(std::string_view text, Eol eol);
    Index insertAfter(Index after, std::string text);
    void reindex();
    SectionPlace* findSection(std::string_view name);
    const SectionPlace* findSection(std::string_view name) const;
    // Chains a header to the earlier ones of its name, or gives the name a slot; the slot and
    // whether it is new.
    std::pair<SectionPlace*, bool> addHeader(Index header);
    Index findKey(std::string_view section, std::string_view key) const;
    std::optional<std::string> readValue(std::string_view section, std::string_view key) const;
    void setValue(std::string_view section, std::string_view key, std::string_view encoded);
    template <class Erase> void eraseLines(Erase erase);
    // Before the batch's first change: can the file be replaced at all?
    void startBatch();
    void commit();

    platform::FileSystem& files_;
    std::string path_;
    std::string bytes_;              // the file as read; lines point into it
    std::deque<std::string> pieces_; // the text of lines made or changed since
    std::vector<Line> lines_;
    Index first_ = kNone;
    Index last_ = kNone;
    std::vector<SectionPlace> sections_; // a power of two long, at most half full
    std::size_t sectionCount_ = 0;
    Eol eol_ = Eol::CrLf; // for new lines: the file's own style, CR LF for a new file
    bool unreadable_ = false;
    std::unique_ptr<platform::FileReplacement> pending_;
};

} // namespace zelk
