/*
 * Clears leftovers of interrupted file replacements from the settings folder. Each entry's name is
 * matched against the three settings files; a match yields its writer's pid, and the file goes
 * only if type, owner and pid all permit it. A folder that cannot be listed ends the work quietly.
 */
#include "settings/StaleTempFiles.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"
#include "settings/SettingsPaths.h"

namespace zelk {

namespace {

// The result points into the argument, so the string behind it must outlive the view.
std::string_view fileNameOf(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool allDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's pid when `name` is "<base>.tmp<pid>-<n>".
std::optional<std::int64_t> tempWriter(std::string_view name, std::string_view base) {
    constexpr std::string_view marker = ".tmp";
    if (!name.starts_with(base)) return std::nullopt;
    name.remove_prefix(base.size());
    if (!name.starts_with(marker)) return std::nullopt;
    name.remove_prefix(marker.size());
    // For base "config.ini", the name "config.ini.tmp123-4" is down to "123-4" here and gives 123.
    // "123-4-5" fails, as only digits may follow the first dash.
    const auto dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto pid = name.substr(0, dash);
    if (!allDigits(pid) || !allDigits(name.substr(dash + 1))) return std::nullopt;
    std::int64_t value = 0;
    // A digit run too long for 64 bits fails here, so its file is kept.
    const auto [end, ec] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
    if (ec != std::errc() || end != pid.data() + pid.size()) return std::nullopt;
    return value;
}

} // namespace

void RemoveStaleTempFiles(platform::FileSystem& files, const SettingsPaths& paths) {
    const auto entries = files.listFolder(paths.folder);
    if (!entries) return;
    const std::string_view bases[] = {fileNameOf(paths.ini), fileNameOf(paths.config),
                                      fileNameOf(paths.quickSave)};
    const std::string prefix = paths.folder == "/" ? paths.folder : paths.folder + "/";
    for (const auto& entry : *entries) {
        for (const std::string_view base : bases) {
            const auto pid = tempWriter(entry.name, base);
            if (!pid) continue;
            const std::string path = prefix + entry.name;
            // A pid since taken by another process counts as running, so the file stays for a
            // later call.
            const auto st = files.linkStatus(path);
            if (st && st->type == platform::FileType::Regular && st->owner == files.userId() &&
                !files.processExists(*pid))
                files.removeFile(path);
            break;
        }
    }
}

} // namespace zelk
