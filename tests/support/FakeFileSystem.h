#pragma once
#include <map>
#include <set>
#include <string>

#include "platform/FileSystem.h"

namespace zelk::test {

// Files in memory, with owners and modes, for what a test cannot set up on a real disk:
// folders others may write in, links of other users, read-only places, processes that are
// gone. The same rules as the POSIX side: links are followed hop by hop, a dangling one is
// written through to its target, a foreign link in a shared folder is not followed.
class FakeFileSystem final : public platform::FileSystem {
public:
    static constexpr std::uint32_t kUser = 1000;
    static constexpr std::uint32_t kOther = 1001;
    static constexpr std::int64_t kOwnPid = 4242;

    FakeFileSystem();

    // Each makes the folders above it as the user's own (0755).
    void addFolder(const std::string& path, std::uint32_t mode = 0755, std::uint32_t owner = kUser);
    void addFile(const std::string& path, std::string bytes, std::uint32_t mode = 0644,
                 std::uint32_t owner = kUser);
    void addLink(const std::string& path, std::string target, std::uint32_t owner = kUser);

    bool exists(const std::string& path) const { return nodes_.contains(path); }
    bool isLink(const std::string& path) const;
    // The bytes of a regular file; throws when there is none.
    const std::string& bytes(const std::string& path) const;
    // Every path below (and not including) a folder, sorted.
    std::set<std::string> under(const std::string& folder) const;

    std::set<std::int64_t> livePids{kOwnPid};
    std::string home = "/home/user/.config";
    int replacements = 0; // commits that reached a file

    std::optional<std::string> readFile(const std::string& path,
                                        std::error_code& error) const override;
    std::unique_ptr<platform::FileReplacement> beginReplace(const std::string& path,
                                                            std::error_code& error) override;
    std::optional<platform::FileStatus> status(const std::string& path) const override;
    std::optional<platform::FileStatus> linkStatus(const std::string& path) const override;
    std::optional<std::string> readLink(const std::string& path) const override;
    std::optional<std::vector<platform::FolderEntry>>
    listFolder(const std::string& path) const override;
    bool writable(const std::string& path) const override;
    bool removeFile(const std::string& path) override;
    bool createFolders(const std::string& path) override;
    bool processExists(std::int64_t pid) const override { return livePids.contains(pid); }
    std::uint32_t userId() const override { return kUser; }
    std::string configHome() const override { return home; }

private:
    struct Node {
        platform::FileType type = platform::FileType::Regular;
        std::uint32_t mode = 0644;
        std::uint32_t owner = kUser;
        std::string bytes; // a file's content, a link's target
    };
    class Replacement;

    void addParents(const std::string& path);
    std::optional<std::string> finalTarget(const std::string& path, std::error_code& error) const;
    const Node* follow(const std::string& path) const;

    std::map<std::string, Node> nodes_;
    int nextTemp_ = 0;
};

} // namespace zelk::test
