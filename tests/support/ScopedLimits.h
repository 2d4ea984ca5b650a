#pragma once
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zelk::test {

// Makes every write past `bytes` fail with EFBIG (instead of raising SIGXFSZ), which stands
// for a disk that fills up half way through a write. Restores the limit on destruction.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// Lets no new file descriptor be opened (EMFILE), so creating any file fails, even as root.
// Not under the sanitizers: their runtime needs descriptors of its own (UBSan probes memory
// through a pipe before a type check), so a test using it skips itself in such a build.
#ifdef ZELK_SANITIZED
inline constexpr bool kNoNewFilesPossible = false;
#else
inline constexpr bool kNoNewFilesPossible = true;
#endif
class ScopedNoNewFiles {
public:
    ScopedNoNewFiles() {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(probe);
        rlimit limit = old_;
        limit.rlim_cur = static_cast<rlim_t>(probe); // the lowest free descriptor
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~ScopedNoNewFiles() { ::setrlimit(RLIMIT_NOFILE, &old_); }
    ScopedNoNewFiles(const ScopedNoNewFiles&) = delete;
    ScopedNoNewFiles& operator=(const ScopedNoNewFiles&) = delete;

private:
    rlimit old_{};
};

} // namespace zelk::test
