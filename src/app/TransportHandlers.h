#pragma once
#include <string>

#include "app/PlayPauseStep.h"

namespace zelk {

// How a start of a track differs by its caller.
struct TrackStartExtras {
    // The tray hint and the list's track counter follow the new track.
    bool announce;
    // A failed start shows the stopped set even when nothing was playing.
    bool stoppedSetOnFailure;
};

// BPlay, on the selected row once it is checked.
inline constexpr TrackStartExtras kButtonStart{.announce = true, .stoppedSetOnFailure = false};
// Enter in the list: the selected row, as it is, nothing announced.
inline constexpr TrackStartExtras kDirectStart{.announce = false, .stoppedSetOnFailure = true};

// Starting, pausing and stopping tracks on the main window's device.
class TransportHandlers {
public:
    virtual ~TransportHandlers() = default;
    virtual void PlayClicked() = 0;
    virtual void PauseClicked() = 0;
    // The pause item of either menu.
    virtual void PlayItemChosen() = 0;
    virtual void Stop() = 0;
    virtual void StartTrack(const std::string& path, const std::string& caption,
                            const TrackStartExtras& extras) = 0;
    virtual void PlayPause(PlayPauseExtra extra) = 0;
    virtual void ResumeOrStart() = 0;
    virtual void PauseIfPlaying() = 0;
    // Brings the player's state up to the device and the position bar.
    virtual void FollowTransport() = 0;
};

} // namespace zelk
