#include "options/Unit3.h"

namespace zelk {

// Arming and disarming the timed action: not built yet.
void TOptions::OffClick() {}

} // namespace zelk
