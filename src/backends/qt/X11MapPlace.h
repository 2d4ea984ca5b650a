#pragma once

class QWindow;

namespace zelk::qt {

// Weston's X window manager maps a window it mapped before where its frame
// last stood (32 pixels up and left of the window, more at every map), not
// where the window asks to be. Told the window's place just before the map,
// it takes that. Nothing under other window managers, or off X11.
void tellWestonPlaceBeforeMap(QWindow& window);

} // namespace zelk::qt
