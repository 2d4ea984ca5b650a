#pragma once
#include "toolkit/DateTime.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::test {

// The settings writer as it was when every write replaced the file: each write copies the
// lines, finds its key from the top and rebuilds. Slow and plain, it is the reference that
// the batch writer's bytes are compared with.
class ReferenceIniWriter {
public:
    explicit ReferenceIniWriter(std::string_view bytes);

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteDateTime(std::string_view section, std::string_view key, TDateTime value);
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    std::string Bytes() const;

private:
    struct Line {
        enum class Kind { Other, Section, Key };
        std::string text;
        std::string eol;
        Kind kind = Kind::Other;
        std::string name;
        std::size_t valueBegin = 0;
        std::size_t valueEnd = 0;
    };
    using Lines = std::vector<Line>;

    static void classify(Line& line, bool first);
    std::size_t findKeyIndex(const Lines& lines, std::string_view section,
                             std::string_view key) const;
    void setValue(std::string_view section, std::string_view key, std::string_view encoded);
    void commit(Lines lines);
    Line makeLine(std::string text, bool first = false) const;

    Lines lines_;
    std::string eol_ = "\r\n";
};

} // namespace zelk::test
