#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace zelk {

// Whole-file reads and crash-safe whole-file replacement, shared by the INI file and the
// string list. Errors come back as codes so each caller can raise its own message.

// Reads every byte of a regular file. A missing file gives std::errc::no_such_file_or_directory;
// a folder, pipe or device is refused.
std::optional<std::string> ReadFileBytes(const std::string& path, std::error_code& error);

// Replaces the file by `bytes`: writes a temporary file in the same folder, syncs it and
// renames it over the old one, so a failure at any step leaves the old file whole. A file
// without any write permission counts as read-only and is refused, as it would be on
// Windows. A symbolic link is followed, and the existing file's mode is kept.
// With Sync::Later the data is not forced to disk here: the caller syncs once with
// SyncFile after a batch of replacements (the rename still keeps the file whole).
enum class Sync { Now, Later };
std::error_code ReplaceFileBytes(const std::string& path, std::string_view bytes,
                                 Sync sync = Sync::Now);

// Forces a file and its folder entry to disk.
std::error_code SyncFile(const std::string& path);

} // namespace zelk
