/*
 * Defines the shared window pointers, null until code elsewhere sets them.
 */
#include "app/Globals.h"

namespace zelk {

TPlor* Plor = nullptr;
TPlayList* PlayList = nullptr;
TOptions* Options = nullptr;
TInfo* Info = nullptr;
TInfoTrack* InfoTrack = nullptr;
TMiniPlayer* MiniPlayer = nullptr;

} // namespace zelk
