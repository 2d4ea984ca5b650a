#pragma once
#include <optional>

namespace zelk::qt {

// Whether the left mouse button is held, asked of the X server directly (it
// still answers while the window manager has grabbed the pointer). Nothing
// off X11.
std::optional<bool> x11LeftButtonDown();

} // namespace zelk::qt
