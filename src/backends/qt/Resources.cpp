#include "backends/qt/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerResources() {
    Q_INIT_RESOURCE(resources);
}

namespace zelk::qt {

void initResources() {
    registerResources();
}

} // namespace zelk::qt
