#pragma once

namespace zelk::qt {

// Registers the pictures and icons, which live in a static library. Safe to call twice.
void initResources();

} // namespace zelk::qt
