#include "toolkit/FileBytes.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk {
namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result; close can be the first to see a write error.
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Removes the temporary file unless the rename took it over.
class TempGuard {
public:
    explicit TempGuard(std::string path) : path_(std::move(path)) {}
    ~TempGuard() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempGuard(const TempGuard&) = delete;
    TempGuard& operator=(const TempGuard&) = delete;
    void release() { path_.clear(); }

private:
    std::string path_;
};

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Follows a symbolic link so that the link itself is not replaced by a plain file.
std::string resolveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::array<char, PATH_MAX> buffer{};
    if (::realpath(path.c_str(), buffer.data()) == nullptr) return path;
    return buffer.data();
}

} // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::error_code& error) {
    error.clear();
    // Without O_NONBLOCK a pipe would wait for a writer; it and any device are refused below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        error = lastError();
        return std::nullopt;
    }
    struct stat st {};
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
    std::array<char, 65536> chunk{};
    for (;;) {
        ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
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

std::error_code ReplaceFileBytes(const std::string& path, std::string_view bytes, Sync sync) {
    const std::string target = resolveTarget(path);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode)) return std::make_error_code(std::errc::is_a_directory);
        constexpr mode_t anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
        if ((old.st_mode & anyWrite) == 0 || ::access(target.c_str(), W_OK) != 0)
            return std::make_error_code(std::errc::permission_denied);
    }

    const std::string folder = folderOf(target);
    std::random_device seed;
    std::string tempPath;
    int rawFd = -1;
    for (int attempt = 0; attempt < 16 && rawFd < 0; ++attempt) {
        tempPath = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(seed());
        // The mode goes through the umask like any newly created file.
        rawFd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (rawFd < 0 && errno != EEXIST) return lastError();
    }
    if (rawFd < 0) return std::make_error_code(std::errc::file_exists);
    Fd fd(rawFd);
    TempGuard guard(tempPath);

    if (exists && ::fchmod(fd.get(), old.st_mode & 07777) != 0) return lastError();
    if (!writeAll(fd.get(), bytes)) return lastError();
    if (sync == Sync::Now && ::fsync(fd.get()) != 0) return lastError();
    if (!fd.close()) return lastError();
    if (::rename(tempPath.c_str(), target.c_str()) != 0) return lastError();
    guard.release();
    if (sync == Sync::Later) return {};

    // Make the rename itself durable; the data is already safe, so a failure here is not one.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return {};
}

std::error_code SyncFile(const std::string& path) {
    const std::string target = resolveTarget(path);
    Fd fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return lastError();
    if (::fsync(fd.get()) != 0) return lastError();
    Fd dir(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return {};
}

} // namespace zelk
