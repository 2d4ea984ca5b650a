#include "backends/qt/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace zelk::qt {

// FcInit loads the current configuration once; Qt's own call later returns at
// once. Two threads racing in it would each load one and keep the first, so
// the windows wait for this one rather than load another beside it.
void FontConfigWarmUp::start() {
    if (!loader_.joinable()) loader_ = std::thread([] { FcInit(); });
}

FontConfigWarmUp::~FontConfigWarmUp() {
    wait();
}

void FontConfigWarmUp::wait() {
    if (loader_.joinable()) loader_.join();
}

} // namespace zelk::qt
