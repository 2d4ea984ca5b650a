#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::platform {
class FileSystem;
}

namespace zelk {

// An ordered list of byte strings that reads and writes text files of one string per line.
// Reading: the text ends at the first NUL; a line ends at CR LF, a lone CR or a lone LF (so
// LF CR is two ends); a last line without an end still counts, a final end adds nothing.
// Writing: CR LF after every line, nothing for an empty list, bytes as they are.
class TStringList {
public:
    TStringList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& operator[](int index) const;
    std::string& operator[](int index);

    // Returns the index of the new string.
    int Add(std::string text);
    void Insert(int index, std::string text);
    void Delete(int index);
    void Clear() { items_.clear(); }
    // First exact (case-sensitive) match, or -1.
    int IndexOf(std::string_view text) const;

    std::string Text() const;
    void SetText(std::string_view text);

    // Throws std::runtime_error(OpenError(path)); the list is left as it was.
    void LoadFromFile(platform::FileSystem& files, const std::string& path);
    // Replaces the file atomically; throws std::runtime_error(CreateError(path)), leaving
    // any earlier file whole.
    void SaveToFile(platform::FileSystem& files, const std::string& path) const;

    static std::string OpenError(const std::string& path);
    static std::string CreateError(const std::string& path);

    const std::vector<std::string>& Strings() const { return items_; }

private:
    void checkIndex(int index, bool allowEnd) const;

    std::vector<std::string> items_;
};

} // namespace zelk
