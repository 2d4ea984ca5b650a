#pragma once

class QWindow;

namespace zelk::qt {

// Marks a window that is not mapped yet as one that has no taskbar entry of
// its own (_NET_WM_STATE_SKIP_TASKBAR in its initial state, which Qt keeps
// and the window manager reads at the map). Does nothing off X11.
void setX11InitialSkipTaskbar(QWindow& window);

} // namespace zelk::qt
