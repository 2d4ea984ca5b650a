#include "settings/SettingsPaths.h"

#include "platform/FileSystem.h"

namespace zelk {

namespace {

// As the install rules lay the player out: bin/zelkmusic, lib/zelkmusic/<module>.
constexpr const char* kAudioModule = "zelkmusic-audio.so";
constexpr const char* kInstalledModuleFromExe = "/../lib/zelkmusic/";
constexpr const char* kFolderName = "/zelkmusic";

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

enum class Layout { Portable, Installed, Unknown };

Layout layoutOf(const platform::FileSystem& files, const std::string& exeFolder) {
    if (files.linkStatus(exeFolder + "/" + kAudioModule)) return Layout::Portable;
    if (files.status(exeFolder + kInstalledModuleFromExe + kAudioModule)) return Layout::Installed;
    return Layout::Unknown;
}

// Beside the executable only where no one else can have put the files there.
bool keepBesideExecutable(platform::FileSystem& files, const std::string& exeFolder) {
    if (exeFolder.empty()) return false;
    const auto folder = files.status(exeFolder);
    if (!folder || platform::IsSharedFolder(*folder)) return false;
    switch (layoutOf(files, exeFolder)) {
    case Layout::Portable:
        return true;
    case Layout::Installed:
        return false;
    case Layout::Unknown:
        break;
    }
    // Neither layout (the executable copied alone): portable where the folder can be written.
    return files.writable(exeFolder);
}

} // namespace

std::string IniPathFor(const std::string& exePath) {
    auto slash = exePath.find_last_of('/');
    auto dot = exePath.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return exePath.substr(0, dot) + ".INI";
    return exePath + ".INI";
}

SettingsPaths SettingsPaths::ForExecutable(platform::FileSystem& files,
                                           const std::string& exePath) {
    std::string folder = folderOf(exePath);
    if (!keepBesideExecutable(files, folder)) {
        // With no home either, the files stay beside the executable and a write reports the
        // folder that cannot be written.
        if (const std::string home = files.configHome(); !home.empty()) {
            folder = home + kFolderName;
            files.createFolders(folder);
        }
    }
    const std::string prefix = folder == "/" ? folder : folder + "/";
    SettingsPaths p;
    p.folder = folder;
    p.ini = prefix + fileNameOf(IniPathFor(exePath));
    p.config = prefix + "config.ini";
    p.quickSave = prefix + "quicksave.ZelkList";
    return p;
}

} // namespace zelk
