/*
 * Keeps an ordered vector of strings and converts it to and from text with CR LF line ends.
 * Element access, insertion and deletion pass through checkIndex first, so a bad index throws
 * std::out_of_range before the list is touched. Loading feeds the file's bytes to SetText and
 * saving writes what Text returns; both turn a failure into an exception that names the path.
 */
#include "toolkit/StringList.h"

#include "platform/FileSystem.h"
#include "toolkit/ErrorTexts.h"

#include <stdexcept>

namespace zelk {

// With three items, index 3 passes only when allowEnd is set, as the place to insert after the
// last one. For an empty list the limit without allowEnd is -1, so every index fails.
void TStringList::checkIndex(int index, bool allowEnd) const {
    const int limit = allowEnd ? Count() : Count() - 1;
    if (index < 0 || index > limit)
        throw std::out_of_range(std::string(error_texts::ListIndexOutOfBounds) + " (" +
                                std::to_string(index) + ")");
}

const std::string& TStringList::operator[](int index) const {
    checkIndex(index, false);
    return items_[static_cast<std::size_t>(index)];
}

std::string& TStringList::operator[](int index) {
    checkIndex(index, false);
    return items_[static_cast<std::size_t>(index)];
}

int TStringList::Add(std::string text) {
    items_.push_back(std::move(text));
    return Count() - 1;
}

void TStringList::Insert(int index, std::string text) {
    checkIndex(index, true);
    items_.insert(items_.begin() + index, std::move(text));
}

void TStringList::Delete(int index) {
    checkIndex(index, false);
    items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(std::string_view text) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == text) return static_cast<int>(i);
    return -1;
}

std::string TStringList::Text() const {
    // Adds up the final length first, 2 bytes per item for CR LF, so the appends below do not
    // reallocate.
    std::size_t size = 0;
    for (const auto& item : items_)
        size += item.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& item : items_) {
        text += item;
        text += "\r\n";
    }
    return text;
}

void TStringList::SetText(std::string_view text) {
    if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    // Built aside and moved in at the end: text may view one of this list's own strings, and an
    // exception midway leaves the old items.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // For "a\r\nb" end is 1 and start becomes 2, then 3; without this step the LF would add an
        // empty line.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    items_ = std::move(lines);
}

std::string TStringList::OpenError(const std::string& path) {
    return "Не удаётся открыть файл " + path;
}

std::string TStringList::CreateError(const std::string& path) {
    return "Не удаётся создать файл " + path;
}

void TStringList::LoadFromFile(platform::FileSystem& files, const std::string& path) {
    std::error_code error;
    auto bytes = files.readFile(path, error);
    if (!bytes) throw std::runtime_error(OpenError(path));
    SetText(*bytes);
}

void TStringList::SaveToFile(platform::FileSystem& files, const std::string& path) const {
    if (files.replaceFile(path, Text())) throw std::runtime_error(CreateError(path));
}

} // namespace zelk
