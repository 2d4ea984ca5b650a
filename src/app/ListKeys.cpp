/*
 * Passes the play list's key-up to the main window, so Plor must be set by then.
 */
#include "app/ListKeys.h"

#include "app/Globals.h"
#include "app/Unit1.h"

namespace zelk {

void window_keys::ListKeyUp(int& key) {
    Plor->ListKeyUp(key);
}

} // namespace zelk
