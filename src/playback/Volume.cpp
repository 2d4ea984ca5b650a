#include <cstdlib>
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
}

void TPlor::SoundPosClick() {
    const int x = PointerClientX(SoundPos, App().Platform().desktop);
    SoundPos.SetProgress(BarValueAt(x, SoundPos.Width(), FullVolume));
}

void TPlor::ApplyVolume() {
    setLevel(*this, LevelWord(SoundPos.Progress()));
}

void TPlor::VolumeStepUp(int step) {
    StepBarUp(SoundPos, step);
}

void TPlor::VolumeStepDown(int step) {
    StepBarDown(SoundPos, step);
}

void TPlor::MuteToggle() {
    if (SoundVolume.Text() == "0") {
        SoundVolume.SetText(std::to_string(SoundPos.Progress()));
        SoundPos.SetProgress(0);
        Tray.SetHint(TrayMuted);
        return;
    }
    // Only ever the decimal text of a bar value.
    SoundPos.SetProgress(TruncToInt(std::strtod(SoundVolume.Text().c_str(), nullptr)));
    SoundVolume.SetText("0");
    Tray.SetHint(TrayHintFor(Media.Mode()));
}

void TPlor::S100Execute() {
    preset(*this, 65350);
}
void TPlor::S75Execute() {
    preset(*this, 49012);
}
void TPlor::S50Execute() {
    preset(*this, 32675);
}
void TPlor::S25Execute() {
    preset(*this, 16337);
}
void TPlor::S0Execute() {
    preset(*this, 0);
}

} // namespace zelk
