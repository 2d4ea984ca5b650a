/*
 * Hands out the main window as PlayerCommands; Plor must be set first.
 */
#include "app/PlayerCommands.h"

#include "app/Globals.h"
#include "app/Unit1.h"

namespace zelk {

PlayerCommands& Player() {
    return *Plor;
}

} // namespace zelk
