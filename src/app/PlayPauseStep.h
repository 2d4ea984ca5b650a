#pragma once
#include "toolkit/MediaPlayer.h"

namespace zelk {

// The play/pause rule by the device's mode: paused resumes, playing pauses,
// anything else does nothing.
enum class PlayPauseStep { None, Resume, Pause };

constexpr PlayPauseStep PlayPauseStepFor(TMPModes mode) {
    if (mode == TMPModes::Paused) return PlayPauseStep::Resume;
    if (mode == TMPModes::Playing) return PlayPauseStep::Pause;
    return PlayPauseStep::None;
}

// What a caller does beside the rule: the hot keys keep the tray menu's play
// item in step themselves.
enum class PlayPauseExtra { None, RetitleTrayItem };

} // namespace zelk
