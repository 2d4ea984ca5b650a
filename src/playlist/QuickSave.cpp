#include "playlist/Unit2.h"

namespace zelk {

bool TPlayList::LoadQuickSave() { return false; }

} // namespace zelk
