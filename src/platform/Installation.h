#pragma once
#include <string>

#include "platform/FileSystem.h"

// Where the install rules put the sound module, seen from the executable's folder
// (cmake/Install.cmake sets it for the targets that ask).
#ifndef ZELK_AUDIO_MODULE_FROM_BINDIR
#define ZELK_AUDIO_MODULE_FROM_BINDIR "../lib/zelkmusic"
#endif

namespace zelk::platform {

inline constexpr const char* kAudioModuleFile = "zelkmusic-audio.so";
inline constexpr const char* kInstalledModuleFolder = ZELK_AUDIO_MODULE_FROM_BINDIR;

enum class Installation { Portable, Installed };

// The one rule for how the player stands, which decides where its three files live,
// which sound module it loads and whether it registers its list type with the desktop.
// Its sound module beside the executable: portable (a build folder, a copied player).
// Else its module in the installed layout: installed (under /usr or a prefix of the
// user's own). Neither (the executable copied alone): portable where it can write its
// folder. Whatever the layout, an executable in a folder others may write in, or in no
// folder known, counts as installed: what lies beside it may have been put there by
// someone else.
inline Installation InstallationOf(const FileSystem& files, const std::string& exeFolder) {
    if (exeFolder.empty()) return Installation::Installed;
    const auto folder = files.status(exeFolder);
    if (!folder || IsSharedFolder(*folder)) return Installation::Installed;
    const std::string base = exeFolder.back() == '/' ? exeFolder : exeFolder + "/";
    // The module beside may be a link (a build folder's): its target is the trust check's.
    if (files.linkStatus(base + kAudioModuleFile)) return Installation::Portable;
    if (files.status(base + kInstalledModuleFolder + "/" + kAudioModuleFile))
        return Installation::Installed;
    return files.writable(exeFolder) ? Installation::Portable : Installation::Installed;
}

// The folder of an executable's path ("/" for one at the root, empty without any).
inline std::string ExecutableFolder(const std::string& exePath) {
    const auto slash = exePath.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : exePath.substr(0, slash);
}

} // namespace zelk::platform
