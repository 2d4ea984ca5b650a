#include "settings/SettingsPaths.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace zelk {

namespace fs = std::filesystem;

std::string IniPathFor(const std::string& exePath) {
    auto slash = exePath.find_last_of('/');
    auto dot = exePath.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return exePath.substr(0, dot) + ".INI";
    return exePath + ".INI";
}

// $XDG_CONFIG_HOME/zelkmusic, or ~/.config/zelkmusic; a relative
// $XDG_CONFIG_HOME is ignored, as the XDG rules say. Empty without a home.
static std::string xdgFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        base = fs::path(home) / ".config";
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        base = fs::path(pw->pw_dir) / ".config";
    else
        return {};
    return (base / "zelkmusic").string();
}

SettingsPaths SettingsPaths::ForExecutable(const std::string& exePath) {
    fs::path exe(exePath);
    fs::path folder = exe.parent_path();
    std::string iniName = fs::path(IniPathFor(exePath)).filename().string();
    if (folder.empty() || ::access(folder.c_str(), W_OK) != 0) {
        // With no home either, the files stay beside the executable and a
        // write reports the folder that cannot be written.
        if (std::string xdg = xdgFolder(); !xdg.empty()) {
            folder = xdg;
            std::error_code ec;
            fs::create_directories(folder, ec);
        }
    }
    SettingsPaths p;
    p.folder = folder.string();
    p.ini = (folder / iniName).string();
    p.config = (folder / "config.ini").string();
    p.quickSave = (folder / "quicksave.ZelkList").string();
    return p;
}

} // namespace zelk
