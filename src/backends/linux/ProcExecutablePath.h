#pragma once
#include "platform/ExecutablePath.h"

#include <string>

namespace zelk::linux_backend {

// The path the kernel gives for /proc/self/exe, read once at construction.
class ProcExecutablePath final : public platform::ExecutablePath {
public:
    // Throws std::runtime_error when the path cannot be read.
    ProcExecutablePath();

    std::string path() const override { return path_; }
    std::string folder() const override;

private:
    std::string path_;
};

// The kernel appends " (deleted)" to the link once the file has been replaced
// (an update while the player runs); the folder is still the right one, so the
// suffix is dropped unless a file of that very name exists.
std::string executablePathFromLink(const std::string& link);

} // namespace zelk::linux_backend
