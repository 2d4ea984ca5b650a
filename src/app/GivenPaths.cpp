/*
 * Turns program arguments into absolute paths, silently dropping those that name nothing.
 */
#include "app/GivenPaths.h"

#include <filesystem>
#include <system_error>

namespace zelk {

std::vector<std::string> GivenPaths(int argc, const char* const* argv) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    // The first is the program itself.
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string arg = argv[i];
        // With an error code, a failed lookup skips the argument instead of throwing.
        std::error_code ec;
        if (arg.empty() || !fs::exists(arg, ec)) continue;
        const fs::path absolute = fs::absolute(arg, ec);
        if (ec) continue;
        // Purely textual: /a/b/../c becomes /a/c.
        paths.push_back(absolute.lexically_normal().string());
    }
    return paths;
}

} // namespace zelk
