#pragma once
#include <functional>
#include <memory>

#include "app/InfoWindowHandlers.h"
#include "app/MainMouseHandlers.h"
#include "app/MiniSwitchHandlers.h"
#include "app/TrayHandlers.h"

namespace zelk {

class TPlor;

// The classes that do the main window's work, one concern each, living in the
// folders above this one. The window's handlers are thin calls into them
// through the interfaces declared here, so nothing in this folder links
// against the folders that hold the work.
struct MainConcerns {
    // playback/

    // options/

    // shell/
    std::unique_ptr<TrayHandlers> tray;
    std::unique_ptr<MainMouseHandlers> mouse;
    std::unique_ptr<MiniSwitchHandlers> miniSwitch;
    std::unique_ptr<InfoWindowHandlers> infoWindows;

    // playlist/

    // wiring/
};

// Makes the concerns for the main window being built; they keep the window
// they are given, so they must not use it before its constructor returns.
using MainConcernsFactory = std::function<MainConcerns(TPlor&)>;

} // namespace zelk
