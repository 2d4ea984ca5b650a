#include "app/Unit1.h"

namespace zelk {

namespace {
core::PlayStatus StatusOf(TMPModes mode) {
    switch (mode) {
    case TMPModes::Playing:
        return core::PlayStatus::Playing;
    case TMPModes::Paused:
        return core::PlayStatus::Paused;
    case TMPModes::NotOpen:
    case TMPModes::Stopped:
        break;
    }
    return core::PlayStatus::Stopped;
}
} // namespace

void TPlor::FollowTransport() {
    const TMPModes mode = Media.Mode();
    const bool open = mode != TMPModes::NotOpen;
    // A track counts as loaded while the position bar follows it.
    State.SetTransport(StatusOf(mode), open, open && TrackPos.Enabled());
    if (!open) {
        State.SetTrack({}, 0);
        return;
    }
    // After a gapless change the device's file is the one playing, not the one last opened.
    std::string file = Media.OpenFile();
    if (file.empty()) file = Media.FileName;
    State.SetTrack(std::move(file), Media.Length());
}

} // namespace zelk
