/*
 * Reads, replaces and inspects files through POSIX calls and reports failure by error codes, empty
 * results or false. Reading and replacing both resolve links through one shared walk, which checks
 * who owns a link before it goes on. A replacement has two phases: beginReplace() creates a
 * temporary file beside the target, and commit() fills it, syncs it and renames it over the
 * target, so a reader sees the old content or the new but no half-written mix. The user id is
 * taken once at construction and compared with the owners of links.
 */
#include "backends/linux/PosixFileSystem.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "backends/linux/UniqueFd.h"

namespace zelk::linux_backend {
namespace {

using platform::FileStatus;
using platform::FileType;

// Reads errno, so it must come directly after the failed call, before another call can overwrite
// it.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

// "/x/y" gives "/x", "/x" gives "/", and a bare "x" gives ".", so the result can always be opened
// or joined with a name.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Pipes, sockets and devices come out as Other. Link can only come from a mode read without
// following links.
FileType typeOf(mode_t mode) {
    if (S_ISREG(mode)) return FileType::Regular;
    if (S_ISDIR(mode)) return FileType::Folder;
    if (S_ISLNK(mode)) return FileType::Link;
    return FileType::Other;
}

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file type, which has
// its own field.
FileStatus toStatus(const struct stat& st) {
    return {typeOf(st.st_mode), static_cast<std::uint32_t>(st.st_mode & 07777),
            static_cast<std::uint32_t>(st.st_uid), static_cast<std::uint64_t>(st.st_size)};
}

// write() may take only part of the data: of 10 bytes it may accept 4, and the loop goes on with
// the other 6. On false, errno still holds the reason.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Follows links hop by hop to the entry that is finally meant, which need not exist yet (a
// dangling link is written through to its target). A link that lies in a shared folder and
// belongs to someone else is not followed: it could point anywhere the user may write.
std::optional<std::string> finalTarget(const std::string& path, std::uint32_t user,
                                       std::error_code& error) {
    // The limit ends a circle such as a -> b -> a, which would otherwise never stop.
    constexpr int maxHops = 40;
    std::string current = path;
    for (int hop = 0; hop < maxHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            // A missing entry is a result, not an error: beginReplace() creates the file there,
            // and readFile() gets its error from open().
            if (errno == ENOENT) return current;
            error = lastError();
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return current;
        const std::string folder = folderOf(current);
        struct stat dir {};
        if (::stat(folder.c_str(), &dir) == 0 && platform::IsSharedFolder(toStatus(dir)) &&
            st.st_uid != user) {
            error = std::make_error_code(std::errc::permission_denied);
            return std::nullopt;
        }
        std::array<char, 4096> buffer{};
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        // readlink() cuts a long target without saying so and adds no end mark. A completely full
        // buffer may therefore be a cut one and is refused; 4095 bytes is the longest target
        // accepted.
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) {
            error = n < 0 ? lastError() : std::make_error_code(std::errc::filename_too_long);
            return std::nullopt;
        }
        std::string target(buffer.data(), static_cast<std::size_t>(n));
        // A relative target counts from the folder of the link, not from the working directory:
        // /home/u/a pointing to ../b becomes /home/u/../b.
        current = target.starts_with('/') ? target : folder + "/" + target;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

// Owns the temporary file until the rename. While temp_ is not empty the destructor deletes that
// file, so a replacement that is dropped or fails before the rename leaves the target as it was.
class PosixReplacement final : public platform::FileReplacement {
public:
    PosixReplacement(std::string target, std::string temp, UniqueFd fd,
                     std::optional<mode_t> keepMode)
        : target_(std::move(target)), temp_(std::move(temp)), fd_(std::move(fd)),
          keepMode_(keepMode) {}
    ~PosixReplacement() override {
        if (!temp_.empty()) ::unlink(temp_.c_str());
    }
    PosixReplacement(const PosixReplacement&) = delete;
    PosixReplacement& operator=(const PosixReplacement&) = delete;

    std::error_code commit(std::string_view bytes) override {
        if (!fd_) return std::make_error_code(std::errc::bad_file_descriptor);
        // fchmod() ignores the umask, so the old mode returns exactly. It is set before any
        // content is written; a new file has no mode to keep and stays with what the umask gave
        // it.
        if (keepMode_ && ::fchmod(fd_.get(), *keepMode_) != 0) return lastError();
        if (!writeAll(fd_.get(), bytes)) return lastError();
        // The data must reach the disk before the rename does. Otherwise a power cut could leave
        // the target's name on an empty or partial file.
        if (::fsync(fd_.get()) != 0) return lastError();
        // close can be the first to see a write error.
        const int fd = fd_.get();
        // Given up before close(), so that fd_ does not close the same number again later, when it
        // may belong to another open file.
        fd_.release();
        if (::close(fd) != 0) return lastError();
        if (::rename(temp_.c_str(), target_.c_str()) != 0) return lastError();
        // The temporary name no longer exists; empty tells the destructor there is nothing to
        // delete.
        temp_.clear();
        // Make the rename itself durable; the data is already safe, so a failure here is not one.
        UniqueFd dir(::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir) ::fsync(dir.get());
        return {};
    }

private:
    std::string target_;
    std::string temp_;
    UniqueFd fd_;
    std::optional<mode_t> keepMode_;
};

} // namespace

std::optional<std::string> PosixFileSystem::readFile(const std::string& path,
                                                     std::error_code& error) const {
    error.clear();
    const auto target = finalTarget(path, user_, error);
    if (!target) return std::nullopt;
    // Without O_NONBLOCK a pipe would wait for a writer; it and any device are refused below.
    UniqueFd fd(::open(target->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    // O_NOFOLLOW makes open() fail if the last part of the path has become a link since
    // finalTarget() looked at it.
    if (!fd) {
        error = lastError();
        return std::nullopt;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the type check applies to the very file
    // that is read.
    if (::fstat(fd.get(), &st) != 0) {
        error = lastError();
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = std::make_error_code(S_ISDIR(st.st_mode) ? std::errc::is_a_directory
                                                         : std::errc::invalid_argument);
        return std::nullopt;
    }
    std::string bytes;
    // The size is only a hint for the allocation. The loop reads until read() returns 0, so a file
    // that grows or reports size 0 is still read to its end.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::array<char, 65536> chunk{};
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = lastError();
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
    return bytes;
}

std::unique_ptr<platform::FileReplacement> PosixFileSystem::beginReplace(const std::string& path,
                                                                         std::error_code& error) {
    error.clear();
    const auto target = finalTarget(path, user_, error);
    if (!target) return nullptr;

    struct stat old {};
    std::optional<mode_t> keepMode;
    // If stat() fails, keepMode stays empty and the target is treated as new.
    if (::stat(target->c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            error = std::make_error_code(std::errc::is_a_directory);
            return nullptr;
        }
        // A file without any write permission counts as read-only, as it would on Windows.
        constexpr mode_t anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
        // The rename needs write permission on the folder only, so without this test a read-only
        // file would be replaced. The mode is tested as well because access() lets root write: a
        // 0444 file is refused for root too.
        if ((old.st_mode & anyWrite) == 0 || ::access(target->c_str(), W_OK) != 0) {
            error = std::make_error_code(std::errc::permission_denied);
            return nullptr;
        }
        keepMode = old.st_mode & 07777;
    }

    std::random_device seed;
    // O_EXCL refuses a name that already exists, so no other file is overwritten. Only that case
    // is retried with a new random number; any other error ends the attempt at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string temp =
            *target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(seed());
        // The mode goes through the umask like any newly created file.
        UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd)
            return std::make_unique<PosixReplacement>(*target, std::move(temp), std::move(fd),
                                                      keepMode);
        if (errno != EEXIST) {
            error = lastError();
            return nullptr;
        }
    }
    error = std::make_error_code(std::errc::file_exists);
    return nullptr;
}

// Follows links, so a dangling link gives nothing here while linkStatus() still describes the link
// itself.
std::optional<FileStatus> PosixFileSystem::status(const std::string& path) const {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return toStatus(st);
}

std::optional<FileStatus> PosixFileSystem::linkStatus(const std::string& path) const {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return toStatus(st);
}

// Gives the target as stored in the link, neither resolved nor joined to a folder. Nothing comes
// back for an entry that is not a link or whose target fills the buffer.
std::optional<std::string> PosixFileSystem::readLink(const std::string& path) const {
    std::array<char, 4096> buffer{};
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

std::optional<std::vector<platform::FolderEntry>>
PosixFileSystem::listFolder(const std::string& path) const {
    struct DirCloser {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
    if (!dir) return std::nullopt;
    std::vector<platform::FolderEntry> entries;
    for (;;) {
        // readdir() returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call. An error part-way discards the entries gathered so
        // far.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) return std::nullopt;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        FileType type = FileType::Other;
        struct stat st {};
        // The first try follows links, so a link to a folder is listed as a folder. Link remains
        // for one whose target cannot be reached, and Other if both tries fail.
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) == 0)
            type = typeOf(st.st_mode);
        else if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            type = typeOf(st.st_mode);
        entries.push_back({name, type});
    }
    return entries;
}

bool PosixFileSystem::writable(const std::string& path) const {
    return ::access(path.c_str(), W_OK) == 0;
}

// Removes a link itself, not what it points to.
bool PosixFileSystem::removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool PosixFileSystem::createFolders(const std::string& path) {
    std::string part;
    std::size_t from = 0;
    // For "/a/b" the parts are "", "/a" and "/a/b"; the empty one is skipped. New folders are open
    // to the user only, and existing ones keep their mode.
    while (from <= path.size()) {
        auto slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        part = path.substr(0, slash);
        from = slash + 1;
        if (part.empty()) continue;
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // mkdir() also reports EEXIST when a plain file has that name, so the result is checked to be
    // a folder. An empty path fails here.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PosixFileSystem::processExists(std::int64_t pid) const {
    // kill() reads zero and negative numbers as process groups. The cast back catches numbers too
    // large for pid_t: 4294967297 would otherwise turn into 1.
    if (pid <= 0 || pid != static_cast<pid_t>(pid)) return false;
    // Signal 0 delivers nothing and only checks. EPERM means that the process exists but belongs
    // to someone else.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

PosixFileSystem::PosixFileSystem() : user_(static_cast<std::uint32_t>(::getuid())) {}

std::uint32_t PosixFileSystem::userId() const {
    return user_;
}

// The first absolute path wins: $XDG_CONFIG_HOME as it stands, then ".config" under $HOME, then
// under the home folder in the password database. An empty string means none was found.
std::string PosixFileSystem::configHome() const {
    // A relative $XDG_CONFIG_HOME is ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.config";
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return std::string(pw->pw_dir) + "/.config";
    return {};
}

} // namespace zelk::linux_backend
