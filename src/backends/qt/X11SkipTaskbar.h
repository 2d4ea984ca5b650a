#pragma once

class QWindow;

namespace zelk::qt {

// Sets or clears _NET_WM_STATE_SKIP_TASKBAR of a mapped window through the
// window manager. Does nothing off X11. Qt rewrites the state at every map, so
// callers apply it again after each show.
void setX11SkipTaskbar(QWindow& window, bool skip);

} // namespace zelk::qt
