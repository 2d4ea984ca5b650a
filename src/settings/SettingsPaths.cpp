/*
 * Works out where the settings, config and quick-save files live. ForExecutable starts from the
 * executable's folder, switches to the user's configuration folder for an installed player, then
 * joins that folder with the three file names. Only the folder creation touches the disk here; the
 * files themselves are not opened.
 */
#include "settings/SettingsPaths.h"

#include "platform/FileSystem.h"
#include "platform/Installation.h"

namespace zelk {

namespace {

constexpr const char* kFolderName = "/zelkmusic";

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string IniPathFor(const std::string& exePath) {
    auto slash = exePath.find_last_of('/');
    auto dot = exePath.find_last_of('.');
    // A dot counts only after the last slash: "/opt/zelk.bin" gives "/opt/zelk.INI", but
    // "/opt/zelk.d/player" gives "/opt/zelk.d/player.INI".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return exePath.substr(0, dot) + ".INI";
    return exePath + ".INI";
}

SettingsPaths SettingsPaths::ForExecutable(platform::FileSystem& files,
                                           const std::string& exePath) {
    std::string folder = platform::ExecutableFolder(exePath);
    if (platform::InstallationOf(files, folder) == platform::Installation::Installed) {
        // With no home either, the files stay beside the executable and a write reports the
        // folder that cannot be written.
        if (const std::string home = files.configHome(); !home.empty()) {
            folder = home + kFolderName;
            files.createFolders(folder);
        }
    }
    // The root folder already ends in a slash, so adding another would give "//config.ini".
    const std::string prefix = folder == "/" ? folder : folder + "/";
    SettingsPaths p;
    p.folder = folder;
    // IniPathFor keeps the executable's folder, so only the file name is taken over.
    p.ini = prefix + fileNameOf(IniPathFor(exePath));
    p.config = prefix + "config.ini";
    p.quickSave = prefix + "quicksave.ZelkList";
    return p;
}

} // namespace zelk
