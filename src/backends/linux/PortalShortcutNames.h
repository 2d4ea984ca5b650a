#pragma once
#include <QString>

namespace zelk::linux_backend {

// A virtual key as a trigger of the XDG shortcuts format (the keysym's name:
// "XF86AudioPlay", "KP_5", "a"); empty when the key has no keysym.
QString portalTriggerOfVirtualKey(int virtualKey);

} // namespace zelk::linux_backend
