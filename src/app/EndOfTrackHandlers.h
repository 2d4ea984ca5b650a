#pragma once

#include "platform/EventLoop.h"
#include "platform/MediaDevice.h"

namespace zelk {

// The end of a track and what comes after it: the next file cued on the
// device, the events the device pushes (the end, the continuation into the
// cued file, the output lost and back) and the one-second check.
class EndOfTrackHandlers {
public:
    virtual ~EndOfTrackHandlers() = default;
    virtual void Tick() = 0;
    // Passes the device's events to the main window on the loop.
    virtual void ListenToMedia(platform::EventLoop& loop) = 0;
    virtual void MediaEventArrived(platform::MediaEvent event) = 0;
    virtual void CueNextTrack() = 0;
    virtual void RefreshCue() = 0;
    virtual void ReportOutputLoss() = 0;
};

} // namespace zelk
