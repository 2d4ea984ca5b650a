/*
 * Registers this executable with the desktop shell for play-list files, and does nothing when the
 * platform has no shell object.
 */
#include "playlist/ListType.h"

#include "platform/Platform.h"
#include "platform/ShellIntegration.h"
#include "toolkit/Application.h"

namespace zelk {

void RegisterListType(Application& app) {
    auto& p = app.Platform();
    if (p.shell) p.shell->registerListType(p.exePath, "zelkmusic");
}

} // namespace zelk
