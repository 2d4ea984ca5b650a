#pragma once
#include <functional>
#include <memory>

#include "app/EndOfTrackHandlers.h"
#include "app/GlobalKeyHandlers.h"
#include "app/InfoWindowHandlers.h"
#include "app/KeyHintHandlers.h"
#include "app/ListFileCommands.h"
#include "app/ListTransportHandlers.h"
#include "app/MainMouseHandlers.h"
#include "app/MiniSwitchHandlers.h"
#include "app/OptionSource.h"
#include "app/PositionHandlers.h"
#include "app/ShutdownHandlers.h"
#include "app/StartUpHandlers.h"
#include "app/TimedActionHandlers.h"
#include "app/TransportHandlers.h"
#include "app/TrayHandlers.h"
#include "app/VolumeHandlers.h"
#include "app/WindowCommands.h"
#include "app/WindowKeyHandlers.h"

namespace zelk {

class TPlor;

// The classes that do the main window's work, one concern each, living in the
// folders above this one. The window's handlers are thin calls into them
// through the interfaces declared here, so nothing in this folder links
// against the folders that hold the work.
struct MainConcerns {
    // playback/
    std::unique_ptr<TransportHandlers> transport;
    std::unique_ptr<ListTransportHandlers> listTransport;
    std::unique_ptr<EndOfTrackHandlers> endOfTrack;
    std::unique_ptr<PositionHandlers> position;
    std::unique_ptr<VolumeHandlers> volume;

    // options/
    std::unique_ptr<OptionSource> options;
    std::unique_ptr<WindowKeyHandlers> windowKeys;
    std::unique_ptr<GlobalKeyHandlers> globalKeys;
    std::unique_ptr<KeyHintHandlers> keyHints;
    std::unique_ptr<TimedActionHandlers> timedAction;

    // shell/
    std::unique_ptr<TrayHandlers> tray;
    std::unique_ptr<MainMouseHandlers> mouse;
    std::unique_ptr<MiniSwitchHandlers> miniSwitch;
    std::unique_ptr<InfoWindowHandlers> infoWindows;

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
