#include "backends/qt/PlatformChoice.h"

namespace zelk::qt {

namespace {

// Qt reads "-platform <name>" and "--platform <name>"; a last one without a
// name is ignored by Qt, and so here.
bool platformOnCommandLine(std::span<const char* const> args) {
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        if (!args[i]) continue;
        std::string_view arg = args[i];
        if (arg.starts_with("--")) arg.remove_prefix(1);
        if (arg == "-platform") return true;
    }
    return false;
}

} // namespace

std::optional<std::string> platformToForce(const EnvLookup& env,
                                           std::span<const char* const> args) {
    if (!env("QT_QPA_PLATFORM").empty() || platformOnCommandLine(args)) return std::nullopt;
    if (env("DISPLAY").empty()) return std::nullopt;
    // Qt tries the names in order and takes the first that starts.
    if (!env("WAYLAND_DISPLAY").empty()) return "xcb;wayland";
    return "xcb";
}

} // namespace zelk::qt
