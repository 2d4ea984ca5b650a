#pragma once
#include "toolkit/DateTime.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

// A settings file in the Windows private-profile format, read once on construction and kept
// in memory. Every write replaces the file at once (atomically, synced), so nothing is left
// to flush when the object goes away.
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
    explicit TIniFile(std::string path);
    // Releasing the object flushes what this batch wrote to disk.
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

    // Writes throw std::runtime_error("Unable to write to <path>") when the file cannot be
    // replaced; the file and this object then stay as they were. A name or value that the
    // format cannot hold (line breaks, NUL, a key with "=") throws std::invalid_argument.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteDateTime(std::string_view section, std::string_view key, TDateTime value);

    // Remove every section of that name with all its lines / every line of that key.
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    // Writes the whole file again from memory (recreating it if it was removed meanwhile).
    void UpdateFile();

private:
    struct Line {
        enum class Kind { Other, Section, Key };
        std::string text; // without its line end
        std::string eol;  // "\r\n", "\n", "\r", or empty on a last line without one
        Kind kind = Kind::Other;
        std::string name;           // trimmed section or key name
        std::size_t valueBegin = 0; // trimmed value of a key line, offsets into text
        std::size_t valueEnd = 0;
    };
    using Lines = std::vector<Line>;

    static void classify(Line& line, bool first);
    const Line* findKey(std::string_view section, std::string_view key) const;
    std::optional<std::string> readValue(std::string_view section, std::string_view key) const;
    std::size_t findKeyIndex(const Lines& lines, std::string_view section,
                             std::string_view key) const;
    void setValue(std::string_view section, std::string_view key, std::string_view encoded);
    void commit(Lines lines);
    bool written_ = false;
    bool unreadable_ = false;
    Line makeLine(std::string text, bool first = false) const;

    std::string path_;
    Lines lines_;
    std::string eol_ = "\r\n"; // for new lines: the file's own style, CR LF for a new file
};

} // namespace zelk
