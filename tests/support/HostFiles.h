#pragma once
#include "backends/linux/PosixFileSystem.h"

namespace zelk::test {

// The real file system, for tests that read and write their own temporary folders.
inline platform::FileSystem& HostFiles() {
    static linux_backend::PosixFileSystem files; // holds no state
    return files;
}

} // namespace zelk::test
