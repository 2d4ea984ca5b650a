/*
 * Reads the process's own link in /proc, strips the kernel's mark for a deleted file if needed,
 * and derives the folder from the stored path.
 */
#include "backends/linux/ProcExecutablePath.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace zelk::linux_backend {

std::string executablePathFromLink(const std::string& link) {
    constexpr std::string_view deleted = " (deleted)";
    if (!link.ends_with(deleted)) return link;
    std::error_code ec;
    if (std::filesystem::exists(link, ec)) return link;
    return link.substr(0, link.size() - deleted.size());
}

ProcExecutablePath::ProcExecutablePath() {
    std::error_code ec;
    const auto link = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || link.empty())
        throw std::runtime_error("Cannot find the path of the executable: " + ec.message());
    path_ = executablePathFromLink(link.string());
}

std::string ProcExecutablePath::folder() const {
    // Keeps the final slash, so /opt/app/player gives /opt/app/ and a file name can be appended
    // directly.
    return path_.substr(0, path_.rfind('/') + 1);
}

} // namespace zelk::linux_backend
