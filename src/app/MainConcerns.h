#pragma once
#include <functional>
#include <memory>

#include "app/ListFileCommands.h"
#include "app/ShutdownHandlers.h"
#include "app/StartUpHandlers.h"
#include "app/WindowCommands.h"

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

    // playlist/
    std::unique_ptr<ListFileCommands> listFiles;

    // wiring/
    std::unique_ptr<StartUpHandlers> startUp;
    std::unique_ptr<ShutdownHandlers> shutdown;
    std::unique_ptr<WindowCommands> windowCommands;
};

// Makes the concerns for the main window being built; they keep the window
// they are given, so they must not use it before its constructor returns.
using MainConcernsFactory = std::function<MainConcerns(TPlor&)>;

} // namespace zelk
