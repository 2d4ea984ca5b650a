#pragma once

namespace zelk {

class TPlor;
class TPlayList;
class TOptions;
class TInfo;
class TInfoTrack;
class TMiniPlayer;

// The six windows, each reached everywhere through its reference. Set before
// the window's constructor runs, valid until the program ends.
extern TPlor* Plor;
extern TPlayList* PlayList;
extern TOptions* Options;
extern TInfo* Info;
extern TInfoTrack* InfoTrack;
extern TMiniPlayer* MiniPlayer;

} // namespace zelk
