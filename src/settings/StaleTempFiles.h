#pragma once

namespace zelk::platform {
class FileSystem;
}

namespace zelk {

struct SettingsPaths;

// Removes "<file>.tmp<pid>-<n>" left beside the three files by a player that was killed
// while it replaced one of them: only the user's own regular files, and only those whose
// process no longer exists (a running writer's file is still on its way).
void RemoveStaleTempFiles(platform::FileSystem& files, const SettingsPaths& paths);

} // namespace zelk
