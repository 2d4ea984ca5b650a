#include "playback/VolumeControl.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "app/Unit1.h"
#include "core/VolumeScale.h"
#include "platform/MediaDevice.h"
#include "playback/BarPointer.h"
#include "playback/TransportSets.h"
#include "playback/VolumeStep.h"

namespace zelk {

namespace {
constexpr const char* TrayMuted = "Zelk music player ver. 3.0: Отключен звук";

void setLevel(TPlor& p, std::uint32_t word) {
    p.App().Platform().output.setLevel(word);
    // The main bar's volume is now the one heard (and the one to store at the end).
    p.LastVolumeBar = TPlor::VolumeBar::Main;
}

// The bar value of each preset, in the order of VolumePreset.
constexpr int kPresetValues[] = {FullVolume, FullVolume * 3 / 4, HalfVolume, FullVolume / 4, 0};
static_assert(std::size(kPresetValues) == static_cast<std::size_t>(VolumePreset::Silent) + 1);
} // namespace

void VolumeControl::BarChanged() {
    setLevel(plor_, LevelWord(plor_.SoundPos.Progress()));
    plor_.State.SetVolume(plor_.SoundPos.Progress());
}

void VolumeControl::BarClicked() {
    TGauge& bar = plor_.SoundPos;
    const int x = PointerClientX(bar, plor_.App().Platform().desktop);
    bar.SetProgress(BarValueAt(x, bar.Width(), FullVolume));
}

void VolumeControl::ApplyVolume() {
    setLevel(plor_, LevelWord(plor_.SoundPos.Progress()));
}

void VolumeControl::StepUp(int step) {
    StepBarUp(plor_.SoundPos, step);
}

void VolumeControl::StepDown(int step) {
    StepBarDown(plor_.SoundPos, step);
}

void VolumeControl::MuteToggle() {
    TPlor& p = plor_;
    if (!savedVolume_.Muted()) {
        savedVolume_.Mute(p.SoundPos.Progress());
        p.SoundPos.SetProgress(0);
        p.Tray.SetHint(TrayMuted);
    } else {
        p.SoundPos.SetProgress(savedVolume_.Unmute());
        p.Tray.SetHint(TrayHintFor(p.Media.Mode()));
    }
    p.SoundVolume.SetText(std::to_string(savedVolume_.Remembered()));
}

void VolumeControl::Preset(VolumePreset preset) {
    const int value = kPresetValues[static_cast<std::size_t>(preset)];
    // The level goes out even when the bar already holds it.
    setLevel(plor_, LevelWord(value));
    plor_.SoundPos.SetProgress(value);
}

} // namespace zelk
