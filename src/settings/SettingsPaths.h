#pragma once
#include <string>

namespace zelk::platform {
class FileSystem;
}

namespace zelk {

// Where the player keeps its three files. Beside the executable for a portable player (its
// sound module beside it, as in a build folder or a copied player), so that it carries its
// settings with it. In $XDG_CONFIG_HOME/zelkmusic/ for an installed one (its module in
// ../lib/zelkmusic/), whoever runs it, and for any executable in a folder others may write,
// where a planted file or link could stand in for the player's own.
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
