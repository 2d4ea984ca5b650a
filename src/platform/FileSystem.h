#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zelk::platform {

enum class FileType { Regular, Folder, Link, Other };

struct FileStatus {
    FileType type = FileType::Other;
    std::uint32_t mode = 0; // permission bits with set-id and sticky (07777)
    std::uint32_t owner = 0;
    std::uint64_t size = 0;
};

struct FolderEntry {
    std::string name;
    FileType type = FileType::Other; // links followed; a dangling one stays a link
};

// A whole-file replacement under way: the temporary file already exists beside the target,
// so writability is known before any bytes are ready. Dropping it uncommitted removes the
// temporary file and leaves the target as it was.
class FileReplacement {
public:
    virtual ~FileReplacement() = default;
    // Writes, syncs, and renames over the target; once only.
    virtual std::error_code commit(std::string_view bytes) = 0;
};

// The file calls of the toolkit, the settings and the windows. Paths are byte strings with
// '/' between folders. Errors come back as codes so that each caller words its own message.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Every byte of a regular file; a folder, pipe or device is refused.
    virtual std::optional<std::string> readFile(const std::string& path,
                                                std::error_code& error) const = 0;

    // Starts replacing `path` whole: a link is written through to its final target, which is
    // created when it does not exist; a target without any write permission is refused, and
    // so is a link in a shared folder that belongs to someone else. The mode of an existing
    // target is kept.
    virtual std::unique_ptr<FileReplacement> beginReplace(const std::string& path,
                                                          std::error_code& error) = 0;

    // The whole replacement in one step.
    std::error_code replaceFile(const std::string& path, std::string_view bytes) {
        std::error_code error;
        auto replacement = beginReplace(path, error);
        return replacement ? replacement->commit(bytes) : error;
    }

    // Links followed, or the link itself; nothing when there is no such entry.
    virtual std::optional<FileStatus> status(const std::string& path) const = 0;
    virtual std::optional<FileStatus> linkStatus(const std::string& path) const = 0;
    virtual std::optional<std::string> readLink(const std::string& path) const = 0;

    // The entries of a folder without "." and "..", in no particular order.
    virtual std::optional<std::vector<FolderEntry>> listFolder(const std::string& path) const = 0;

    // Whether the user may write in it (a file, or a folder's entries).
    virtual bool writable(const std::string& path) const = 0;
    virtual bool removeFile(const std::string& path) = 0;
    // Creates the folder and the ones above it, private to the user.
    virtual bool createFolders(const std::string& path) = 0;

    virtual bool processExists(std::int64_t pid) const = 0;
    virtual std::uint32_t userId() const = 0;
    // $XDG_CONFIG_HOME, else ~/.config; empty without a home.
    virtual std::string configHome() const = 0;
};

// A folder others may write in (group or other write permission, sticky or not): what lies
// there may have been put there by someone else.
inline bool IsSharedFolder(const FileStatus& folder) {
    constexpr std::uint32_t groupOrOtherWrite = 0022;
    return folder.type == FileType::Folder && (folder.mode & groupOrOtherWrite) != 0;
}

} // namespace zelk::platform
