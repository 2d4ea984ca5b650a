#pragma once

namespace zelk::qt {

// Whether top-level windows can place themselves and learn where they are.
// Not on Wayland: there the compositor places every window and its position
// reads 0,0, which must never overwrite a stored place.
bool windowPlacesKnown();

} // namespace zelk::qt
