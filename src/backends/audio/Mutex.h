#pragma once
#include <mutex>

// Clang's thread-safety analysis (-Wthread-safety): which lock guards which
// field, and what a function needs held, checked at compile time. Other
// compilers see nothing.
#if defined(__clang__)
#define ZELK_TSA(x) __attribute__((x))
#else
#define ZELK_TSA(x)
#endif

#define CAPABILITY(x) ZELK_TSA(capability(x))
#define SCOPED_CAPABILITY ZELK_TSA(scoped_lockable)
#define GUARDED_BY(x) ZELK_TSA(guarded_by(x))
#define PT_GUARDED_BY(x) ZELK_TSA(pt_guarded_by(x))
#define REQUIRES(...) ZELK_TSA(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) ZELK_TSA(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) ZELK_TSA(acquire_capability(__VA_ARGS__))
#define RELEASE(...) ZELK_TSA(release_capability(__VA_ARGS__))
#define ASSERT_CAPABILITY(x) ZELK_TSA(assert_capability(x))
#define NO_THREAD_SAFETY_ANALYSIS ZELK_TSA(no_thread_safety_analysis)

namespace zelk::audio {

// std::mutex as the analysis sees it. Also a BasicLockable, so that a
// condition_variable_any waits on it directly.
class CAPABILITY("mutex") Mutex {
public:
    void lock() ACQUIRE() { m_.lock(); }
    void unlock() RELEASE() { m_.unlock(); }
    // Inside a wait's predicate, which runs with the lock held but is a
    // function of its own to the analysis.
    void assertHeld() const ASSERT_CAPABILITY(this) {}

private:
    std::mutex m_;
};

// Holds the mutex for its scope.
class SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& m) ACQUIRE(m) : m_(m) { m_.lock(); }
    ~MutexLock() RELEASE() { m_.unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& m_;
};

} // namespace zelk::audio
