#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "app/EndOfTrackHandlers.h"

namespace zelk {

class TPlor;

// The end of the main window's track: the next file cued on the device, the
// device's pushed events, the one-second check and the end-of-track step.
class EndOfTrack final : public EndOfTrackHandlers {
public:
    explicit EndOfTrack(TPlor& plor) : plor_(plor) {}

    void Tick() override;
    void ListenToMedia(platform::EventLoop& loop) override;
    // What the device tells as it happens: the end of the track runs the
    // end-of-track step at once, rather than at the next tick.
    void MediaEventArrived(platform::MediaEvent event) override;
    // Tells the device the file the end-of-track step would play next, so
    // that it goes on into it without a gap.
    void CueNextTrack() override;
    // The same, only when that file is not the one last cued for the track
    // playing: a change of the list, the selection or the policy reaches the
    // device within a position tick, not only at the next Timer1 tick.
    void RefreshCue() override;
    // Says once that the sound output is gone while playing.
    void ReportOutputLoss() override;

private:
    // The track has been heard to its end: the next row or the end-of-list policy.
    void EndOfTrackStep();
    // The device went on into the file it was cued: what the step shows
    // for it, or the step itself when that file is no longer the one to play.
    void ContinueIntoNextRow();

    TPlor& plor_;
    // What CueNextTrack last told the device: the file playing and the one cued.
    std::pair<std::string, std::string> lastCue_;
    // The loss of the sound output under way has been told.
    std::uint64_t outputLossesTold_ = 0;
};

} // namespace zelk
