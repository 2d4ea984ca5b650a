/*
 * Holds a whole file tree as one flat map from normalised absolute path to node, so which folder
 * an entry lies in is read from the path text alone. The add methods set up the tree with no
 * permission checks, while reads and replacements judge owner and mode as kUser. Most lookups go
 * through normal, and those that follow links also through finalTarget, which follow and status
 * build on. A write is two steps: beginReplace makes its checks and puts a temporary node beside
 * the target, then the Replacement either moves that node over the target or takes it away.
 */
#include "support/FakeFileSystem.h"

#include <stdexcept>

namespace zelk::test {

using platform::FileStatus;
using platform::FileType;

namespace {

// Gives "/a" for "/a/b", and "/" for both "/a" and "/" itself, which is where addParents stops
// climbing.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the name.
std::string nameOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// "a/b/../c" as the kernel walks it, enough for the tests' paths.
std::string normal(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // The last part ends at path.size(), which moves from one past the size and ends the loop.
    while (from <= path.size()) {
        auto slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(from, slash - from);
        from = slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." at the top is dropped, as "/.." is "/". It works on the text alone, so a link
            // named before the ".." is not looked up.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const auto& part : parts)
        out += "/" + part;
    // The result is rooted even for relative input: "a/b/../c" becomes "/a/c", and an empty path
    // becomes "/".
    return out.empty() ? "/" : out;
}

// The owner is judged by the owner bit alone, everyone else by the others bit; group bits play no
// part. A 0755 folder of kOther is closed to kUser, a 0777 one is open.
bool mayWrite(std::uint32_t mode, std::uint32_t owner, std::uint32_t user) {
    return owner == user ? (mode & 0200) != 0 : (mode & 0002) != 0;
}

} // namespace

// A pending write. It refers to the file system, which must outlive it, and can be committed once,
// since commit uses up the temporary node.
class FakeFileSystem::Replacement final : public platform::FileReplacement {
public:
    Replacement(FakeFileSystem& files, std::string target, std::string temp)
        : files_(files), target_(std::move(target)), temp_(std::move(temp)) {}
    ~Replacement() override {
        // Dropped without a commit, the write leaves the target as it was and no temporary node
        // behind.
        if (!done_) files_.nodes_.erase(temp_);
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    std::error_code commit(std::string_view bytes) override {
        Node node = files_.nodes_.at(temp_);
        files_.nodes_.erase(temp_);
        done_ = true;
        // An existing target passes on its mode but not its owner: the new node belongs to kUser.
        // A new file keeps the 0644 from beginReplace.
        if (const auto old = files_.nodes_.find(target_); old != files_.nodes_.end())
            node.mode = old->second.mode;
        node.bytes = std::string(bytes);
        files_.nodes_[target_] = std::move(node);
        ++files_.replacements;
        return {};
    }

private:
    FakeFileSystem& files_;
    std::string target_;
    std::string temp_;
    bool done_ = false;
};

FakeFileSystem::FakeFileSystem() {
    // The root belongs to user 0 with mode 0755, so kUser cannot begin a replacement directly in
    // "/".
    nodes_["/"] = {FileType::Folder, 0755, 0, {}};
}

// Expects a normalised path. Recursion creates the topmost missing folder first: "/home/user/a"
// adds "/home", then "/home/user". A parent that is already there keeps its mode and owner.
void FakeFileSystem::addParents(const std::string& path) {
    const std::string parent = folderOf(path);
    if (parent == path || nodes_.contains(parent)) return;
    addParents(parent);
    nodes_[parent] = {FileType::Folder, 0755, kUser, {}};
}

void FakeFileSystem::addFolder(const std::string& given, std::uint32_t mode, std::uint32_t owner) {
    const std::string path = normal(given);
    addParents(path);
    // On an existing path this replaces the node; entries below it stay, as they have keys of
    // their own.
    nodes_[path] = {FileType::Folder, mode, owner, {}};
}

void FakeFileSystem::addFile(const std::string& given, std::string bytes, std::uint32_t mode,
                             std::uint32_t owner) {
    const std::string path = normal(given);
    addParents(path);
    nodes_[path] = {FileType::Regular, mode, owner, std::move(bytes)};
}

void FakeFileSystem::addLink(const std::string& given, std::string target, std::uint32_t owner) {
    const std::string path = normal(given);
    addParents(path);
    nodes_[path] = {FileType::Link, 0777, owner, std::move(target)};
}

// Looks the path up as given, so it must already be in normalised form.
bool FakeFileSystem::isLink(const std::string& path) const {
    const auto it = nodes_.find(path);
    return it != nodes_.end() && it->second.type == FileType::Link;
}

const std::string& FakeFileSystem::bytes(const std::string& path) const {
    const auto it = nodes_.find(path);
    if (it == nodes_.end() || it->second.type != FileType::Regular)
        throw std::runtime_error("no file " + path);
    return it->second.bytes;
}

std::set<std::string> FakeFileSystem::under(const std::string& folder) const {
    std::set<std::string> out;
    // The added slash keeps "/ab" out of the answer for "/a".
    const std::string prefix = folder + "/";
    for (const auto& [path, node] : nodes_)
        if (path.starts_with(prefix)) out.insert(path);
    return out;
}

// Follows links at the end of the path until it meets something else, and returns that path even
// when nothing is there, so beginReplace can create the target of a dangling link. It sets error
// only on failure; callers clear it first.
std::optional<std::string> FakeFileSystem::finalTarget(const std::string& path,
                                                       std::error_code& error) const {
    std::string current = normal(path);
    // The limit ends a cycle of links, which would otherwise loop forever.
    for (int hop = 0; hop < 40; ++hop) {
        const auto it = nodes_.find(current);
        if (it == nodes_.end() || it->second.type != FileType::Link) return current;
        const auto folder = status(folderOf(current));
        if (folder && platform::IsSharedFolder(*folder) && it->second.owner != kUser) {
            error = std::make_error_code(std::errc::permission_denied);
            return std::nullopt;
        }
        const std::string& target = it->second.bytes;
        // A relative target starts from the link's own folder: "/etc/x" pointing to "../y" gives
        // "/y".
        current = normal(target.starts_with('/') ? target : folderOf(current) + "/" + target);
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

// Null covers a missing node, a dangling link, a cycle and a refused link alike. The pointer goes
// into nodes_ and holds until that entry is erased.
const FakeFileSystem::Node* FakeFileSystem::follow(const std::string& path) const {
    std::error_code ignored;
    const auto target = finalTarget(path, ignored);
    if (!target) return nullptr;
    const auto it = nodes_.find(*target);
    return it == nodes_.end() ? nullptr : &it->second;
}

std::optional<std::string> FakeFileSystem::readFile(const std::string& path,
                                                    std::error_code& error) const {
    error.clear();
    const auto target = finalTarget(path, error);
    if (!target) return std::nullopt;
    const auto it = nodes_.find(*target);
    if (it == nodes_.end()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return std::nullopt;
    }
    const Node& node = it->second;
    const bool readable = node.owner == kUser ? (node.mode & 0400) != 0 : (node.mode & 0004) != 0;
    if (node.type != FileType::Regular || !readable) {
        error = std::make_error_code(node.type == FileType::Folder ? std::errc::is_a_directory
                                                                   : std::errc::permission_denied);
        return std::nullopt;
    }
    return node.bytes;
}

// The checks come before the temporary node is made, so a refused call leaves the tree unchanged.
// The target has its links resolved, so commit replaces the file a link points to and the link
// stays.
std::unique_ptr<platform::FileReplacement> FakeFileSystem::beginReplace(const std::string& path,
                                                                        std::error_code& error) {
    error.clear();
    const auto target = finalTarget(path, error);
    if (!target) return nullptr;
    if (const auto it = nodes_.find(*target); it != nodes_.end()) {
        const Node& node = it->second;
        if (node.type == FileType::Folder) {
            error = std::make_error_code(std::errc::is_a_directory);
            return nullptr;
        }
        if ((node.mode & 0222) == 0 || !mayWrite(node.mode, node.owner, kUser)) {
            error = std::make_error_code(std::errc::permission_denied);
            return nullptr;
        }
    }
    const auto folder = nodes_.find(folderOf(*target));
    if (folder == nodes_.end() || folder->second.type != FileType::Folder) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return nullptr;
    }
    if (!mayWrite(folder->second.mode, folder->second.owner, kUser)) {
        error = std::make_error_code(std::errc::permission_denied);
        return nullptr;
    }
    // The counter keeps names apart when several replacements of one file are open:
    // "/a/b.tmp4242-0", then "/a/b.tmp4242-1". Until commit or destruction the node shows up in
    // listings.
    std::string temp =
        *target + ".tmp" + std::to_string(kOwnPid) + "-" + std::to_string(nextTemp_++);
    nodes_[temp] = {FileType::Regular, 0644, kUser, {}};
    return std::make_unique<Replacement>(*this, *target, std::move(temp));
}

std::optional<FileStatus> FakeFileSystem::status(const std::string& path) const {
    const Node* node = follow(path);
    if (node == nullptr || node->type == FileType::Link) return std::nullopt;
    return FileStatus{node->type, node->mode, node->owner, node->bytes.size()};
}

// Describes the entry itself; for a link the size is the length of its target text.
std::optional<FileStatus> FakeFileSystem::linkStatus(const std::string& path) const {
    const auto it = nodes_.find(normal(path));
    if (it == nodes_.end()) return std::nullopt;
    const Node& node = it->second;
    return FileStatus{node.type, node.mode, node.owner, node.bytes.size()};
}

std::optional<std::string> FakeFileSystem::readLink(const std::string& path) const {
    const auto it = nodes_.find(normal(path));
    if (it == nodes_.end() || it->second.type != FileType::Link) return std::nullopt;
    return it->second.bytes;
}

std::optional<std::vector<platform::FolderEntry>>
FakeFileSystem::listFolder(const std::string& path) const {
    const std::string folder = normal(path);
    const auto it = nodes_.find(folder);
    if (it == nodes_.end() || it->second.type != FileType::Folder) return std::nullopt;
    std::vector<platform::FolderEntry> entries;
    // The root already ends in a slash; adding another would match nothing.
    const std::string prefix = folder == "/" ? folder : folder + "/";
    for (const auto& [p, node] : nodes_) {
        // Keeps direct children only: for "/a", "/a/b" stays and "/a/b/c" goes because of its
        // second slash. The test against folder matters for the root, which starts with its own
        // prefix.
        if (!p.starts_with(prefix) || p == folder ||
            p.find('/', prefix.size()) != std::string::npos)
            continue;
        const Node* target = node.type == FileType::Link ? follow(p) : &node;
        // A link is listed with the type of what it leads to, and as a Link when it cannot be
        // followed to a node.
        entries.push_back({nameOf(p), target ? target->type : FileType::Link});
    }
    return entries;
}

// False for a path with no node; beginReplace is the call that judges a new file by its folder.
bool FakeFileSystem::writable(const std::string& path) const {
    const Node* node = follow(path);
    return node != nullptr && mayWrite(node->mode, node->owner, kUser);
}

// Removes a link itself, never its target, and refuses folders.
bool FakeFileSystem::removeFile(const std::string& path) {
    const auto it = nodes_.find(normal(path));
    if (it == nodes_.end() || it->second.type == FileType::Folder) return false;
    const auto folder = nodes_.find(folderOf(it->first));
    // The sticky bit keeps others' entries in a shared folder.
    if (folder->second.mode & 01000 && it->second.owner != kUser) return false;
    nodes_.erase(it);
    return true;
}

// An existing folder counts as success and keeps its mode; a file or link in its place is a
// failure. A new folder gets 0700, but missing folders above it get 0755 from addParents.
bool FakeFileSystem::createFolders(const std::string& path) {
    const std::string folder = normal(path);
    if (const auto it = nodes_.find(folder); it != nodes_.end())
        return it->second.type == FileType::Folder;
    addFolder(folder, 0700);
    return true;
}

} // namespace zelk::test
