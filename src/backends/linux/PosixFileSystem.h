#pragma once
#include "platform/FileSystem.h"

namespace zelk::linux_backend {

// The file seam over POSIX calls. Holds only whose files are the user's own: one object
// serves the whole program.
class PosixFileSystem final : public platform::FileSystem {
public:
    PosixFileSystem(); // the process's own user
    // Another user id, for a test to meet someone else's files without being root.
    explicit PosixFileSystem(std::uint32_t user) : user_(user) {}

    // An empty optional means failure, with the reason in error; an empty file gives an empty
    // string and a cleared error.
    std::optional<std::string> readFile(const std::string& path,
                                        std::error_code& error) const override;
    std::unique_ptr<platform::FileReplacement> beginReplace(const std::string& path,
                                                            std::error_code& error) override;
    std::optional<platform::FileStatus> status(const std::string& path) const override;
    std::optional<platform::FileStatus> linkStatus(const std::string& path) const override;
    std::optional<std::string> readLink(const std::string& path) const override;
    std::optional<std::vector<platform::FolderEntry>>
    listFolder(const std::string& path) const override;
    // A snapshot only: permissions can change before the file is opened.
    bool writable(const std::string& path) const override;
    bool removeFile(const std::string& path) override;
    bool createFolders(const std::string& path) override;
    bool processExists(std::int64_t pid) const override;
    std::uint32_t userId() const override;
    std::string configHome() const override;

private:
    std::uint32_t user_;
};

} // namespace zelk::linux_backend
