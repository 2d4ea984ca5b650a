/*
 * Collects one line for each path or file an addition could not take and shows them together in
 * one box. Callers report through LineBreak, Unsupported, Failed or Keep while they work, and call
 * Tell once at the end.
 */
#include "playlist/RefusedPaths.h"

#include <utility>

#include "toolkit/Application.h"

namespace zelk {

namespace {

// Lines named in the box; the rest are counted.
constexpr std::size_t kLinesShown = 10;

// The line break shown, not broken.
std::string shown(std::string_view path) {
    std::string out;
    for (const char c : path) {
        if (c == '\n' || c == '\r')
            out += "\u21b5";
        else
            out += c;
    }
    return out;
}

} // namespace

bool ListCanHold(std::string_view path) {
    return path.find_first_of("\r\n") == std::string_view::npos;
}

void RefusedPaths::LineBreak(const std::string& path) {
    // Goes through shown so that the path's own break does not split this entry in the box.
    lines_.push_back("Имя с переводом строки не может храниться в списке: " + shown(path));
}

void RefusedPaths::Unsupported(const std::string& path) {
    lines_.push_back("Формат не поддерживается: " + path);
}

void RefusedPaths::Failed(std::string text) {
    lines_.push_back(std::move(text));
}

std::vector<std::string> RefusedPaths::Keep(std::vector<std::string> paths) {
    std::vector<std::string> kept;
    kept.reserve(paths.size());
    for (std::string& path : paths) {
        // A kept path is moved out, a refused one is still whole when LineBreak quotes it.
        if (ListCanHold(path))
            kept.push_back(std::move(path));
        else
            LineBreak(path);
    }
    return kept;
}

std::string RefusedPaths::Text() const {
    // A single refusal stands alone, without the heading.
    if (lines_.size() == 1) return lines_.front();
    std::string text = "Не добавлено в список:";
    for (std::size_t i = 0; i < lines_.size() && i < kLinesShown; ++i)
        text += '\n' + lines_[i];
    // With 12 refusals, ten are listed and the last line counts the other 2.
    if (lines_.size() > kLinesShown)
        text += "\n... и ещё " + std::to_string(lines_.size() - kLinesShown);
    return text;
}

void RefusedPaths::Tell(Application& app) const {
    // Text would give a bare heading for no lines, hence the check.
    if (!Empty()) app.ShowException(Text());
}

} // namespace zelk
