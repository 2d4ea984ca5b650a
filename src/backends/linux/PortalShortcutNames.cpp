/*
 * Takes the first keysym listed for a virtual key and returns its xkbcommon name, or an empty
 * string if there is no keysym or no name.
 */
#include "backends/linux/PortalShortcutNames.h"

#include <xkbcommon/xkbcommon.h>

#include <array>

#include "backends/linux/X11KeySyms.h"

namespace zelk::linux_backend {

QString portalTriggerOfVirtualKey(int virtualKey) {
    const auto syms = keySymsOfVirtualKey(virtualKey);
    if (syms.empty()) return {};
    std::array<char, 64> name{};
    if (xkb_keysym_get_name(syms.front(), name.data(), name.size()) <= 0) return {};
    return QString::fromLatin1(name.data());
}

} // namespace zelk::linux_backend
