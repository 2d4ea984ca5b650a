#pragma once
#include <functional>
#include <memory>

#include "app/EndOfTrackHandlers.h"
#include "app/ListTransportHandlers.h"
#include "app/PositionHandlers.h"
#include "app/TransportHandlers.h"
#include "app/VolumeHandlers.h"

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

    // shell/

    // playlist/

    // wiring/
};

// Makes the concerns for the main window being built; they keep the window
// they are given, so they must not use it before its constructor returns.
using MainConcernsFactory = std::function<MainConcerns(TPlor&)>;

} // namespace zelk
