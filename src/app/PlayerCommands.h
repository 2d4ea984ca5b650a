#pragma once
#include <cstdint>

#include "app/PlayPauseStep.h"

namespace zelk {

// What the other windows and the system ask of the player, each as its own
// button or menu item would do it, without reaching into its controls.
class PlayerCommands {
public:
    // The play/pause rule: pauses a playing track, resumes a paused one (as
    // the play button), nothing otherwise.
    virtual void PlayPause(PlayPauseExtra extra) = 0;
    // Resumes a paused track (as PlayPause), starts the selected row while
    // stopped (as the play button), leaves a playing one be.
    virtual void ResumeOrStart() = 0;
    // Pauses a playing track (as PlayPause); nothing otherwise.
    virtual void PauseIfPlaying() = 0;
    virtual void StopPlaying() = 0;
    virtual void NextTrack() = 0;
    virtual void PreviousTrack() = 0;
    // One step of the options dialog's seek length, forward or back.
    virtual void SeekStep(bool forward) = 0;
    // Moves the playing or paused track by that many milliseconds (the bar
    // clamps), or to a place in it; nothing while no track is open.
    virtual void SeekBy(std::int64_t deltaMs) = 0;
    virtual void SeekTo(std::int64_t positionMs) = 0;
    virtual void VolumeStep(bool up, int step) = 0;
    // As "Развернуть" of the tray menu.
    virtual void RestoreWindow() = 0;

protected:
    PlayerCommands() = default;
    PlayerCommands(const PlayerCommands&) = default;
    PlayerCommands& operator=(const PlayerCommands&) = default;
    ~PlayerCommands() = default;
};

// The main window, as the player the others command.
PlayerCommands& Player();

} // namespace zelk
