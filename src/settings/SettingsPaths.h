#pragma once
#include <string>

namespace zelk::platform {
class FileSystem;
}

namespace zelk {

// Where the player keeps its three files. Beside the executable for a portable player, so
// that it carries its settings with it; in $XDG_CONFIG_HOME/zelkmusic/ for an installed one,
// whoever runs it (platform::InstallationOf, which counts an executable in a folder others may
// write as installed: a planted file or link could stand in for the player's own there).
struct SettingsPaths {
    std::string ini;       // the executable's file name with ".INI" for its extension
    std::string config;    // "config.ini"
    std::string quickSave; // "quicksave.ZelkList"
    std::string folder;

    static SettingsPaths ForExecutable(platform::FileSystem& files, const std::string& exePath);
};

// The executable's path with its extension replaced by ".INI" ("INI" appended
// to a name without one).
std::string IniPathFor(const std::string& exePath);

} // namespace zelk
