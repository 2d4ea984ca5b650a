#pragma once

namespace zelk {

// The volume items of both menus: 100%, 75%, 50%, 25%, 0%.
enum class VolumePreset { Full, ThreeQuarters, Half, Quarter, Silent };

// The volume bar, its steps, the mute toggle and the volume presets of the menus.
class VolumeHandlers {
public:
    virtual ~VolumeHandlers() = default;
    virtual void BarChanged() = 0;
    virtual void BarClicked() = 0;
    virtual void ApplyVolume() = 0;
    virtual void StepUp(int step) = 0;
    virtual void StepDown(int step) = 0;
    virtual void MuteToggle() = 0;
    // A preset: the level goes out even when the bar already holds it.
    virtual void Preset(VolumePreset preset) = 0;
};

} // namespace zelk
