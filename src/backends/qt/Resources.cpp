#include "backends/qt/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerResources() {
    Q_INIT_RESOURCE(resources);
    // The skin's pictures, rasterised at build time.
    Q_INIT_RESOURCE(pictures);
}

namespace zelk::qt {

void initResources() {
    registerResources();
}

} // namespace zelk::qt
