#pragma once

namespace zelk::qt {

// Whether a window can be minimized: off X11 the compositor's word is taken;
// on X11 a window manager must say it hides windows (_NET_WM_STATE_HIDDEN).
// Weston's X window manager and a bare X server leave a minimized window shown.
bool windowsCanBeMinimized();

} // namespace zelk::qt
