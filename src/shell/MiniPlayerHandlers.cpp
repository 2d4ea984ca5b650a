/*
 * Handles the mini player's menu, dragging, volume bar and return to the main window. Wheel and
 * click only move the bar; its change handler, SoundPosChange, passes the level to the audio
 * output.
 */
#include "app/Globals.h"
#include "app/Unit1.h"
#include "core/VolumeScale.h"
#include "options/Unit3.h"
#include "platform/Desktop.h"
#include "platform/MediaDevice.h"
#include "playback/BarPointer.h"
#include "playback/VolumeStep.h"
#include "shell/Unit6.h"

namespace zelk {

void TMiniPlayer::BMMenuClick() {
    const platform::Point at = App().Platform().desktop.cursorPos();
    Plor->PopupMenu1.Popup(at.x, at.y);
}

void TMiniPlayer::Image1MouseDown(TMouseButton button) {
    if (button == TMouseButton::Left) StartSystemMove();
}

// The mini bar only, whatever ScrollKey says.
void TMiniPlayer::FormMouseWheelUp(TShiftState, bool&) {
    // Read at each notch, so a changed option applies from the next one.
    const int step = Options->SoundValue.Progress();
    if (Options->BackScroll.Checked())
        StepBarDown(SoundPos, step);
    else
        StepBarUp(SoundPos, step);
}

void TMiniPlayer::FormMouseWheelDown(TShiftState, bool&) {
    const int step = Options->SoundValue.Progress();
    if (Options->BackScroll.Checked())
        StepBarUp(SoundPos, step);
    else
        StepBarDown(SoundPos, step);
}

void TMiniPlayer::SoundPosClick() {
    // The click handler receives no coordinates, so the pointer is looked up in the bar's own
    // coordinates.
    const int x = PointerClientX(SoundPos, App().Platform().desktop);
    SoundPos.SetProgress(BarValueAt(x, SoundPos.Width(), FullVolume));
}

void TMiniPlayer::SoundPosChange() {
    // storedValues reads this mark to decide which bar's value goes under the shared volume key.
    Plor->LastVolumeBar = TPlor::VolumeBar::Mini;
    App().Platform().output.setLevel(LevelWord(SoundPos.Progress()));
}

void TMiniPlayer::BMMaxClick() {
    // The bars are independent, so without this copy the main one would come back showing its old
    // value.
    Plor->SoundPos.SetProgress(SoundPos.Progress());
    // Its hide handler stores the main window as still invisible.
    Hide();
    Plor->Show();
}

} // namespace zelk
