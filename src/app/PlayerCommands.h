#pragma once
#include "app/PlayPauseStep.h"

namespace zelk {

// What the other windows and the system ask of the player, each as its own
// button or menu item would do it, without reaching into its controls.
class PlayerCommands {
public:
    virtual void PlayPause(PlayPauseExtra extra) = 0;
    virtual void StopPlaying() = 0;
    virtual void NextTrack() = 0;
    virtual void PreviousTrack() = 0;
    // One step of the options dialog's seek length, forward or back.
    virtual void SeekStep(bool forward) = 0;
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
