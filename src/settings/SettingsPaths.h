#pragma once
#include <string>

namespace zelk {

// Where the player keeps its three files: beside the executable, which keeps a
// copied or built player portable; when that folder cannot be written (an
// installed player), in $XDG_CONFIG_HOME/zelkmusic/ with the same names.
struct SettingsPaths {
    std::string ini;       // the executable's path with ".INI" for its extension
    std::string config;    // "config.ini"
    std::string quickSave; // "quicksave.ZelkList"
    std::string folder;

    static SettingsPaths ForExecutable(const std::string& exePath);
};

// The executable's path with its extension replaced by ".INI" ("INI" appended
// to a name without one).
std::string IniPathFor(const std::string& exePath);

} // namespace zelk
