#include "playlist/ListType.h"

#include "platform/Installation.h"
#include "platform/Platform.h"
#include "platform/ShellIntegration.h"
#include "toolkit/Application.h"

namespace zelk {

void RegisterListType(Application& app) {
    auto& p = app.Platform();
    // An installed player has its type and entry among the installed files.
    if (!p.shell || !p.files) return;
    if (platform::InstallationOf(*p.files, platform::ExecutableFolder(p.exePath)) ==
        platform::Installation::Portable)
        p.shell->registerListType(p.exePath, "zelkmusic");
}

} // namespace zelk
