#pragma once

#include "app/VolumeHandlers.h"
#include "core/MuteMemory.h"

namespace zelk {

class TPlor;

// The main window's volume: its bar, the steps, the mute toggle and the presets,
// each sent to the output at once.
class VolumeControl final : public VolumeHandlers {
public:
    explicit VolumeControl(TPlor& plor) : plor_(plor) {}

    void BarChanged() override;
    void BarClicked() override;
    void ApplyVolume() override;
    void StepUp(int step) override;
    void StepDown(int step) override;
    void MuteToggle() override;
    void Preset(VolumePreset preset) override;

private:
    TPlor& plor_;
    // The volume to bring back at the next mute toggle.
    core::MuteMemory savedVolume_;
};

} // namespace zelk
