#pragma once
#include "toolkit/DateTime.h"

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zelk::platform {
class FileSystem;
class FileReplacement;
} // namespace zelk::platform

namespace zelk {

// A settings file in the Windows private-profile format, read once on construction and kept
// in memory with an index of its sections and keys. A batch of writes changes the memory
// only; the file is replaced once, atomically and synced, by UpdateFile or when the object
// goes away, with the same bytes as if every write had replaced it.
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
    struct Line {
        enum class Kind { Other, Section, Key };
        std::string text; // without its line end
        std::string eol;  // "\r\n", "\n", "\r", or empty on a last line without one
        Kind kind = Kind::Other;
        std::string name;           // trimmed section or key name
        std::size_t valueBegin = 0; // trimmed value of a key line, offsets into text
        std::size_t valueEnd = 0;
    };
    using Lines = std::list<Line>;
    using LineRef = Lines::iterator;
    struct SectionPlace {
        LineRef header;      // the first header of that name
        LineRef lastContent; // its section's last line that is neither blank nor a comment
    };

    static void classify(Line& line, bool first);
    static std::string keyOf(std::string_view section, std::string_view key);
    void reindex();
    const Line* findKey(std::string_view section, std::string_view key) const;
    std::optional<std::string> readValue(std::string_view section, std::string_view key) const;
    void setValue(std::string_view section, std::string_view key, std::string_view encoded);
    // Before the batch's first change: can the file be replaced at all?
    void startBatch();
    void commit();
    Line makeLine(std::string text, bool first = false) const;

    platform::FileSystem& files_;
    std::string path_;
    Lines lines_;
    std::unordered_map<std::string, SectionPlace> sections_; // by lower-case name
    std::unordered_map<std::string, LineRef> keys_;          // by keyOf, the first one
    std::string eol_ = "\r\n"; // for new lines: the file's own style, CR LF for a new file
    bool unreadable_ = false;
    std::unique_ptr<platform::FileReplacement> pending_;
};

} // namespace zelk
