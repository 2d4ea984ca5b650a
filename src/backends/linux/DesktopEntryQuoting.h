#pragma once
#include <optional>
#include <string>
#include <string_view>

// Text rules of desktop entry files (Exec quoting and string escapes).
namespace zelk::linux_backend {

// One argument of an Exec line: wrapped in double quotes when it holds a
// reserved character, with ", `, $ and \ escaped inside; % doubled so that it
// is not read as a field code.
std::string quoteExecArgument(std::string_view argument);

// The escapes of a string value: \ becomes \\, newline \n, tab \t, CR \r,
// and a leading blank \s.
std::string escapeDesktopString(std::string_view value);

// Whether a desktop entry can hold this text at all: valid UTF-8 without
// control characters other than tab, newline and CR (which have escapes).
bool fitsDesktopEntry(std::string_view text);

// The value of an Exec key that starts this program, followed by fieldCodes
// (e.g. "%f") when given, ready to be written after "Exec="; nothing when the
// program's path cannot be written in a valid entry.
std::optional<std::string> desktopExecValue(std::string_view program,
                                            std::string_view fieldCodes = {});

} // namespace zelk::linux_backend
