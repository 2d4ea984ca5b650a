/*
 * Turns the main volume bar into a level on the audio output. Clicks, steps and the mute toggle
 * only move the bar; the bar's change event then sends the level and updates State. Presets and
 * ApplyVolume send the level themselves, and each send marks the main bar as the last one used.
 */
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

// A volume preset: the level goes out even when the bar already holds it.
void preset(TPlor& p, int value) {
    setLevel(p, LevelWord(value));
    p.SoundPos.SetProgress(value);
}
} // namespace

void TPlor::SoundPosChange() {
    setLevel(*this, LevelWord(SoundPos.Progress()));
    State.SetVolume(SoundPos.Progress());
}

void TPlor::SoundPosClick() {
    const int x = PointerClientX(SoundPos, App().Platform().desktop);
    SoundPos.SetProgress(BarValueAt(x, SoundPos.Width(), FullVolume));
}

void TPlor::ApplyVolume() {
    // State is left alone, since the bar's own value does not change here.
    setLevel(*this, LevelWord(SoundPos.Progress()));
}

void TPlor::VolumeStepUp(int step) {
    StepBarUp(SoundPos, step);
}

void TPlor::VolumeStepDown(int step) {
    StepBarDown(SoundPos, step);
}

void TPlor::MuteToggle() {
    if (!SavedVolume.Muted()) {
        // The value is stored before the bar drops; the other way round Unmute would bring back 0.
        SavedVolume.Mute(SoundPos.Progress());
        SoundPos.SetProgress(0);
        Tray.SetHint(TrayMuted);
    } else {
        SoundPos.SetProgress(SavedVolume.Unmute());
        Tray.SetHint(TrayHintFor(Media.Mode()));
    }
    SoundVolume.SetText(std::to_string(SavedVolume.Remembered()));
}

void TPlor::S100Execute() {
    preset(*this, FullVolume);
}
void TPlor::S75Execute() {
    // Multiplied first, because 3 / 4 on its own is 0 in integer arithmetic.
    preset(*this, FullVolume * 3 / 4);
}
void TPlor::S50Execute() {
    preset(*this, HalfVolume);
}
void TPlor::S25Execute() {
    preset(*this, FullVolume / 4);
}
void TPlor::S0Execute() {
    preset(*this, 0);
}

} // namespace zelk
